// Switch scanning: every control a press reaches, in reading order; the
// switch moves the frame and selects by a tap through the event system.
#include "platform/core/time.h"
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/tap_carry.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Names = std::vector<std::string>;

class SwitchScanTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The options are shared by the whole program, so a scan mode left on would carry over into
    // later tests; TearDown resets them for the same reason.
    ds::AccessOptions::Get() = ds::AccessOptions{};
    // Built out of reading order on purpose: the tree order is not the order read.
    Button("C", {400, 300});
    Button("A", {-400, 300});
    Button("B", {0, 310});  // a little off the row: still the same row
    Card("Card", {-400, -300});
    Card("Slot", {400, -300});
    MakeRect("Field", canvasObj, {0, 0}, {400, 100});
    auto* fieldImg = ds::Find("Field")->AddComponent<ds::Image>();
    (void)fieldImg;
    ds::Find("Field")->AddComponent<ds::InputField>();
    // Off and Covered must both be left out of the scan: one takes no press, and the other has its
    // centre under Cover.
    Button("Off", {0, -300})->interactable = false;
    Button("Covered", {0, -450});
    MakeImage("Cover", canvasObj, {0, -450}, {200, 200});  // drawn above it, takes the hit
    MakeImage("Picture", canvasObj, {700, 0}, {100, 100});  // handles nothing
  }
  void TearDown() override {
    ds::AccessOptions::Get() = ds::AccessOptions{};
    UiTest::TearDown();
  }
  ds::Button* Button(const std::string& name, Vector2 at) {
    ds::Image* img = MakeImage(name, canvasObj, at, {150, 120});
    auto* b = img->gameObject()->AddComponent<ds::Button>();
    // Writes into the same log as Recorder, so clicks and drag events can be compared in one list.
    b->onClick.AddListener([name] { Log().push_back(name + ":click"); });
    return b;
  }
  void Card(const std::string& name, Vector2 at) {
    MakeImage(name, canvasObj, at, {200, 200})->gameObject()->AddComponent<Recorder>();
  }
  static Names ControlNames() {
    Names out;
    for (ds::Object* o : ds::SwitchScan::Get().Controls()) out.push_back(o->name);
    return out;
  }
  static std::string Focus() {
    ds::Object* f = ds::SwitchScan::Get().focus();
    return f ? f->name : "";
  }
  static void Press(const char* key) {
    ds::Input::KeyDown(key);
    ds::Input::KeyUp(key);
    Step();
  }
};

TEST_F(SwitchScanTest, EveryControlAPressReachesInReadingOrder) {
  // B is 10 units higher than A and C, so a strict sort by height would put it first; rows must
  // allow some slack and then run left to right.
  EXPECT_EQ(ControlNames(), (Names{"A", "B", "C", "Field", "Card", "Slot"}));
}

TEST_F(SwitchScanTest, TwoSwitchesSpaceMovesOnAndWrapsEnterSelects) {
  ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
  Step();
  Names seen{Focus()};
  for (int i = 0; i < 6; ++i) {
    Press("Space");
    seen.push_back(Focus());
  }
  EXPECT_EQ(seen, (Names{"A", "B", "C", "Field", "Card", "Slot", "A"}));
  // 200 frames are more than three seconds at 60 a second, so a timed scan would show up here.
  Step(200);
  EXPECT_EQ(Focus(), "A") << "two switches: the frame waits for the switch";
  Press("Space");
  Log().clear();
  Press("Return");
  // The selection is a tap sent through the event system, so one more frame is allowed for the
  // click to arrive.
  Step();
  EXPECT_EQ(Log(), (Names{"B:click"}));
  EXPECT_EQ(Focus(), "A") << "after a selection the scan starts again";
}

TEST_F(SwitchScanTest, OneSwitchMovesAtItsPaceAndSelectsToCarryAndDrop) {
  ds::AccessOptions::Get().scan = ds::ScanMode::OneSwitch;
  ds::AccessOptions::Get().scanSeconds = 0.5f;
  Step();
  EXPECT_EQ(Focus(), "A");
  // Half a second is 30 frames, one move of the frame.
  Step(30);
  EXPECT_EQ(Focus(), "B");
  // Three more moves go from B over C and Field to Card.
  Step(30 * 3);
  ASSERT_EQ(Focus(), "Card");
  // With one switch Space selects instead of moving on, and selecting the card picks it up to be
  // carried.
  Press("Space");
  Step();
  EXPECT_EQ(ds::TapCarry::Get().carried(), ds::Find("Card"));
  while (Focus() != "Slot") Step();
  Log().clear();
  Press("Enter");
  Step(4);
  // Two selections give the same events as a real drag from the card to the slot, so drag handlers
  // need no extra code for scanning.
  EXPECT_EQ(Log(), (Names{"Card:down", "Card:begin", "Card:drag", "Slot:drop(Card)", "Card:end", "Card:up"}));
}

TEST_F(SwitchScanTest, TheFrameGoesWhenScanningIsTurnedOff) {
  ds::AccessOptions::Get().scan = ds::ScanMode::OneSwitch;
  Step();
  ASSERT_NE(ds::Find("AccessHighlight/Scan"), nullptr);
  EXPECT_TRUE(ds::Find("AccessHighlight/Scan")->activeSelf());
  ds::AccessOptions::Get().scan = ds::ScanMode::Off;
  Step(2);
  EXPECT_EQ(ds::SwitchScan::Get().focus(), nullptr);
  // The frame is hidden, not destroyed: it is still there as the second child, but inactive.
  EXPECT_FALSE(ds::World::Get().Find("AccessHighlight")->GetChild(1)->activeSelf());
}

}  // namespace
}  // namespace ui_test

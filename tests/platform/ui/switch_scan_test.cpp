// Switch scanning: every control a press reaches, in reading order; the
// switch moves the frame and selects by a tap through the event system.
#include "platform/core/time.h"
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_place.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/tap_carry.h"
#include "support/switch_keys.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Names = std::vector<std::string>;

class SwitchScanTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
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
  static void Press(const char* key) { dstest::SwitchKey(key); }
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

// A double press (or a bouncing switch): the second select comes as the
// frame lands on the first control again, and must not press it.
TEST_F(SwitchScanTest, ASelectJustAfterTheFrameWentBackToTheFirstControlIsNotTaken) {
  ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
  Step();
  while (Focus() != "C") Press("Space");
  const auto raw = [](const char* key) {  // no waiting, as a switch bounces
    ds::Input::KeyDown(key);
    ds::Input::KeyUp(key);
    Step();
  };
  raw("Return");
  Step(5);
  EXPECT_EQ(Log(), Names{"C:click"});
  ASSERT_EQ(Focus(), "A");
  raw("Return");
  Step(5);
  EXPECT_EQ(Log(), Names{"C:click"}) << "the second press selected what the frame had just reached";
  Step(30);
  raw("Return");
  Step(5);
  EXPECT_EQ(Log(), (Names{"C:click", "A:click"})) << "a select the user means is taken";
}

// A picture the game judges a drop on by where the drag ends (a sign) is a
// stop once content marks it; selecting it with a card carried plays the
// drag there. So it does with the teacher's 輕按搬動 off: a switch's select
// is a tap, and scanning needs the carry.
TEST_F(SwitchScanTest, APictureMarkedAsADropPlaceIsAStopAndTakesTheCarriedCard) {
  ds::Find("Picture")->AddComponent<ds::DropPlace>();
  EXPECT_EQ(ControlNames(), (Names{"A", "B", "C", "Field", "Picture", "Card", "Slot"}));
  for (const bool tapToCarry : {true, false}) {
    SCOPED_TRACE(tapToCarry ? "輕按搬動 on" : "輕按搬動 off");
    ds::AccessOptions::Get().tapToCarry = tapToCarry;
    ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
    Step();
    while (Focus() != "Card") Press("Space");
    Press("Return");
    Step();
    ASSERT_EQ(ds::TapCarry::Get().carried(), ds::Find("Card"));
    while (Focus() != "Picture") Press("Space");
    Log().clear();
    Press("Return");
    Step(4);
    EXPECT_EQ(Log(), (Names{"Card:down", "Card:begin", "Card:drag", "Card:end", "Card:up"}));
    EXPECT_EQ(ds::TapCarry::Get().carried(), nullptr);
  }
  // Scanning off, the teacher's choice holds: a tap is a tap.
  ds::AccessOptions::Get().scan = ds::ScanMode::Off;
  Step();
  Click({-400, -300});  // the card
  EXPECT_EQ(ds::TapCarry::Get().carried(), nullptr);
}

// The screen rect the scan frame's outer edge encloses.
static void FrameBounds(Vector2& lo, Vector2& hi) {
  ds::Object* frame = ds::Find("AccessHighlight/Scan");
  ASSERT_NE(frame, nullptr);
  bool first = true;
  for (const auto& bar : frame->children()) {
    Vector2 l, h;
    ds::Ui::ScreenBounds(bar.get(), l, h);
    lo = first ? l : Vector2{std::min(lo.x, l.x), std::min(lo.y, l.y)};
    hi = first ? h : Vector2{std::max(hi.x, h.x), std::max(hi.y, h.y)};
    first = false;
  }
}

// A figure's hit area is its picture; its name hangs below it. The frame
// goes round both.
TEST_F(SwitchScanTest, TheFrameGoesRoundANameHangingBelowItsItem) {
  ds::Object* name = MakeRect("Name", ds::Find("Card"), {0, -140}, {300, 60});
  name->AddComponent<ds::Text>()->text = "小美";
  ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
  Step();
  while (Focus() != "Card") Press("Space");
  Step();
  Vector2 lo, hi, nameLo, nameHi, cardLo, cardHi;
  FrameBounds(lo, hi);
  ds::Ui::ScreenBounds(name, nameLo, nameHi);
  ds::Ui::ScreenBounds(ds::Find("Card"), cardLo, cardHi);
  EXPECT_LT(lo.y, nameLo.y) << "below the name";
  EXPECT_LT(lo.x, nameLo.x) << "the name is wider than the card";
  EXPECT_GT(hi.x, nameHi.x);
  EXPECT_GT(hi.y, cardHi.y);
  name->GetComponent<ds::Text>()->text.clear();  // no name shown: the frame hugs the card again
  Step();
  FrameBounds(lo, hi);
  EXPECT_GT(lo.y, nameLo.y);
  EXPECT_GT(lo.x, nameLo.x);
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

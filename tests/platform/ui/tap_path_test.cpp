// Path drags by single taps: a tap on a stepped bar is the finger's drag of
// its handle by one step; a tap on a hold area presses and holds, the next
// one slides there and lets go. Real drags stay the finger's own.
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/tap_carry.h"
#include "platform/ui/tap_path.h"
#include "platform/ui/text.h"
#include "support/switch_keys.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Strings = std::vector<std::string>;

std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v * 1000))); }

// A bar that writes every pointer event it gets and the value it leaves.
class LoggedBar : public ds::Scrollbar,
                  public ds::IPointerUpHandler,
                  public ds::IBeginDragHandler,
                  public ds::IEndDragHandler {
 public:
  void OnPointerDown(ds::PointerEventData& e) override {
    Scrollbar::OnPointerDown(e);
    Recorder::Log().push_back("down " + Num(value));
  }
  void OnDrag(ds::PointerEventData& e) override {
    Scrollbar::OnDrag(e);
    Recorder::Log().push_back("drag " + Num(value));
  }
  void OnPointerUp(ds::PointerEventData&) override { Recorder::Log().push_back("up " + Num(value)); }
  void OnBeginDrag(ds::PointerEventData&) override { Recorder::Log().push_back("begin"); }
  void OnEndDrag(ds::PointerEventData&) override { Recorder::Log().push_back("end"); }
};

// What a game that polls the pointer sees, one line a frame it changes.
class Poller : public ds::Component {
 public:
  void Update() override {
    const bool down = ds::Input::PointerDown();
    const Vector2 at = ds::Canvas::ScreenToReference(ds::Input::PointerPosition());
    if (down == was_ && (!down || at == at_)) return;
    Recorder::Log().push_back(down ? "held " + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y))
                                   : "lifted");
    was_ = down;
    at_ = at;
  }

 private:
  bool was_ = false;
  Vector2 at_;
};

class TapPathTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ds::AccessOptions::Get() = ds::AccessOptions{};
  }
  void TearDown() override {
    ds::AccessOptions::Get() = ds::AccessOptions{};
    ds::Screen::SetSize(1920, 1080);
    UiTest::TearDown();
  }
  // A bar 1600 long at (0, 0) with a handle of 0.05: 1520 of travel, 8 steps.
  LoggedBar* MakeBar(bool withPath = true) {
    ds::Object* bar = MakeImage("Bar", canvasObj, {0, 0}, {1600, 180})->gameObject();
    ds::Object* area = MakeRect("Area", bar, {0, 0}, {0, 0});
    area->rectTransform()->anchorMin = {0, 0};
    area->rectTransform()->anchorMax = {1, 1};
    ds::Object* handle = MakeImage("Handle", area, {0, 0}, {0, 0})->gameObject();
    auto* b = bar->AddComponent<LoggedBar>();
    b->size = 0.05f;
    b->handleRect = handle;
    if (withPath) {
      auto* path = bar->AddComponent<ds::TapPath>();
      path->kind = ds::TapPathKind::Steps;
      hint = MakeRect("Hint", canvasObj, {0, -300}, {800, 60})->AddComponent<ds::Text>();
      path->hint = hint;
    }
    Step();
    return b;
  }
  // A hold area over the whole screen, its aim at (0, -60), and a button.
  void MakeHoldArea() {
    ds::Object* area = MakeRect("Area", canvasObj, {0, 0}, {1920, 1080});
    ds::Object* aim = MakeRect("Aim", area, {0, -60}, {340, 340});
    auto* path = area->AddComponent<ds::TapPath>();
    path->kind = ds::TapPathKind::Hold;
    path->aims.push_back(aim);
    auto* b = MakeImage("Back", area, {-800, 450}, {300, 100})->gameObject()->AddComponent<ds::Button>();
    b->onClick.AddListener([] { Log().push_back("Back:click"); });
    area->AddComponent<Poller>();
    Step();
  }
  static void Tap(Vector2 at) {
    Settle(at);
    Events().PointerDown(Screen(at));
    Step();
    Events().PointerUp(Screen(at));
    Step(4);
  }
  static int Count(const ds::Scrollbar* b) { return static_cast<int>(b->value * 8); }
  static Strings ControlNames() {
    Strings out;
    for (ds::Object* o : ds::SwitchScan::Get().Controls()) out.push_back(o->name);
    return out;
  }
  static std::string Focus() {
    ds::Object* f = ds::SwitchScan::Get().focus();
    return f ? f->name : "";
  }
  static void Key(const char* key) { dstest::SwitchKey(key); }
  // Two switches: Space until the frame is on `name`.
  static void ScanTo(const std::string& name) {
    for (int i = 0; i < 10 && Focus() != name; ++i) Key("Space");
    ASSERT_EQ(Focus(), name);
  }
  ds::Text* hint = nullptr;
};

TEST_F(TapPathTest, ATapOnTheBarGivesTheEventsOfTheFingersDragOfTheHandleByOneStep) {
  LoggedBar* bar = MakeBar();
  // The finger's drag: from the handle's centre (x -760) to 10 past the
  // first step (-760 + 190 + 10), in one move, with the setting off.
  ds::AccessOptions::Get().tapToCarry = false;
  Drag({-760, 0}, {-560, 0}, 1);
  const Strings dragged = Log();
  ASSERT_EQ(Count(bar), 1);
  bar->SetValue(0);
  ds::AccessOptions::Get().tapToCarry = true;
  Log().clear();
  Tap({700, 0});
  EXPECT_EQ(Log(), dragged);
  EXPECT_EQ(Count(bar), 1);
}

TEST_F(TapPathTest, EachTapIsOneStepAtAnyScaleAndATapBeforeTheHandleGivesOneBack) {
  const struct {
    int w, h;
  } sizes[] = {{1920, 1080}, {800, 450}, {1280, 800}, {3840, 2160}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    SetUp();
    ds::Screen::SetSize(size.w, size.h);
    LoggedBar* bar = MakeBar();
    for (int n = 1; n <= 8; ++n) {
      Tap({790, 0});
      ASSERT_EQ(Count(bar), n);
    }
    Tap({790, 0});
    EXPECT_EQ(Count(bar), 8) << "past the last step a tap does nothing";
    for (int n = 7; n >= 0; --n) {
      Tap({-790, 0});
      ASSERT_EQ(Count(bar), n);
    }
    EXPECT_EQ(bar->value, 0) << "back to the start, not beyond a step";
    Log().clear();
    Tap({-790, 0});
    EXPECT_EQ(Log(), Strings{}) << "before the first step a tap does nothing";
  }
}

TEST_F(TapPathTest, RealDragsAreTheFingersOwnAndTheSettingOffLeavesTapsAlone) {
  LoggedBar* bar = MakeBar();
  Drag({-760, 0}, {0, 0}, 6);
  const float withPath = bar->value;
  const Strings withLog = Log();
  EXPECT_EQ(Count(bar), 4);
  SetUp();
  bar = MakeBar(false);
  Drag({-760, 0}, {0, 0}, 6);
  EXPECT_EQ(bar->value, withPath);
  EXPECT_EQ(Log(), withLog);

  // Off: a tap on the track is the bar's own jump, and the hint is gone.
  SetUp();
  bar = MakeBar();
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  EXPECT_EQ(hint->text, ds::TapPath::kStepsHint);
  ds::AccessOptions::Get().tapToCarry = false;
  Step();
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  Tap({0, 0});
  EXPECT_EQ(Count(bar), 4);
}

TEST_F(TapPathTest, StrayTapsOnABarThatTakesNoInputDoNothing) {
  LoggedBar* bar = MakeBar();
  bar->interactable = false;
  Tap({700, 0});
  Tap({-790, 0});
  EXPECT_EQ(bar->value, 0);
  bar->interactable = true;
  bar->gameObject()->SetActive(false);
  Tap({700, 0});
  bar->gameObject()->SetActive(true);
  EXPECT_EQ(bar->value, 0);
  Tap({700, 0});
  EXPECT_EQ(Count(bar), 1) << "and the next tap is a step again";
}

TEST_F(TapPathTest, ATapHoldsTheNextTapSlidesThereAndLetsGo) {
  MakeHoldArea();
  Tap({0, -60});
  EXPECT_EQ(Log(), Strings{"held 0,-60"});
  Step(30);
  EXPECT_TRUE(ds::Input::PointerDown()) << "the stream goes on between taps";
  Log().clear();
  Tap({500, 200});
  Step(30);
  // A finger's slide: every frame a stride of at most 1500 units a second.
  ASSERT_GE(Log().size(), 10u);
  EXPECT_EQ(Log()[Log().size() - 2], "held 500,200");
  EXPECT_EQ(Log().back(), "lifted");
  float lastX = 0;
  for (size_t i = 0; i + 1 < Log().size(); ++i) {
    const float x = std::stof(Log()[i].substr(5));
    EXPECT_GT(x, lastX);
    EXPECT_LE(x - lastX, 1500 / 60.0f * 1.01f);
    lastX = x;
  }
  // On the same spot the second tap lets go at once.
  Log().clear();
  Tap({0, -60});
  Tap({0, -60});
  EXPECT_EQ(Log(), (Strings{"held 0,-60", "lifted"}));
}

TEST_F(TapPathTest, AFingersHoldOnTheAreaIsItsOwnAndAButtonEndsTheStream) {
  MakeHoldArea();
  Events().PointerDown(Screen({0, -60}));
  Step(60);
  Events().PointerUp(Screen({0, -60}));
  Step();
  EXPECT_EQ(Log(), (Strings{"held 0,-60", "lifted"})) << "held past a tap's time: the finger lifts";
  Log().clear();
  Tap({0, -60});
  Tap({-800, 450});
  // As under a finger lifted and put on the button within a frame.
  EXPECT_EQ(Log(), (Strings{"held 0,-60", "held -800,450", "Back:click", "lifted"}));
  EXPECT_FALSE(ds::Input::PointerDown());
}

TEST_F(TapPathTest, TheHeldPointerLetsGoWhenTheAreaGoesOrTheSettingIsTurnedOff) {
  MakeHoldArea();
  ds::Object* area = ds::Find("Area");
  Tap({0, -60});
  area->SetActive(false);
  Step(2);
  EXPECT_FALSE(ds::Input::PointerDown());
  area->SetActive(true);
  Tap({0, -60});
  ASSERT_TRUE(ds::Input::PointerDown());
  ds::AccessOptions::Get().tapToCarry = false;
  Step(2);
  EXPECT_FALSE(ds::Input::PointerDown());
  Tap({0, -60});
  EXPECT_FALSE(ds::Input::PointerDown()) << "off: a tap is a plain press and release";
}

// Scanning offers a path's stops; a select there is the finger's tap there,
// event for event, and the frame stays for the next one.
TEST_F(TapPathTest, ScanSelectsOnAStepPathAreTheFingersTapsAtItsFarEnd) {
  LoggedBar* bar = MakeBar();
  // Right of the handle wherever it is; past the fourth step the bar's
  // centre would be left of it.
  for (int i = 0; i < 6; ++i) Tap({790, 0});
  const Strings tapped = Log();
  ASSERT_EQ(Count(bar), 6);

  SetUp();
  bar = MakeBar();
  ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
  Step();
  EXPECT_EQ(ControlNames(), Strings{"Bar"}) << "one stop for the whole bar";
  ScanTo("Bar");
  Log().clear();
  for (int i = 0; i < 6; ++i) {
    Key("Return");
    Step(4);
    EXPECT_EQ(Focus(), "Bar");
  }
  EXPECT_EQ(Log(), tapped);
  EXPECT_EQ(Count(bar), 6);
}

TEST_F(TapPathTest, ScanSelectsOnAHoldPathAimStartAndStopAsTheFingersTapsThere) {
  MakeHoldArea();
  Tap({0, -60});
  Step(30);
  Tap({0, -60});
  const Strings tapped = Log();
  ASSERT_EQ(tapped, (Strings{"held 0,-60", "lifted"}));

  SetUp();
  MakeHoldArea();
  ds::AccessOptions::Get().scan = ds::ScanMode::TwoSwitches;
  Step();
  EXPECT_EQ(ControlNames(), (Strings{"Back", "Aim"})) << "the aim is a stop, in reading order";
  ScanTo("Aim");
  Log().clear();
  Key("Return");
  Step(4);
  EXPECT_EQ(Focus(), "Aim") << "the frame stays for the select that stops it";
  Step(30);
  Key("Return");
  Step(4);
  EXPECT_EQ(Log(), tapped);

  // With the teacher's 輕按搬動 off the aim stays a stop while scanning is
  // on: a switch has no other way to play the path.
  ds::AccessOptions::Get().tapToCarry = false;
  Step();
  EXPECT_EQ(ControlNames(), (Strings{"Back", "Aim"}));
  ScanTo("Aim");
  Log().clear();
  Key("Return");
  Step(34);
  Key("Return");
  Step(4);
  EXPECT_EQ(Log(), tapped);
}

}  // namespace
}  // namespace ui_test

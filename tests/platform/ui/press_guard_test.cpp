// The double-tap guard: a press that begins just after the item under the
// finger changed presses nothing; one a moment later, one elsewhere, one on
// an item that did not change, and a switch's select are pressed.
#include <cmath>
#include <functional>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Strings = std::vector<std::string>;

class PressGuardTest : public UiTest {
 public:  // the cases' lambdas build on it
  void SetUp() override {
    UiTest::SetUp();
    screenA = MakeRect("ScreenA", canvasObj, {0, 0}, {1920, 1080});
    screenB = MakeRect("ScreenB", canvasObj, {0, 0}, {1920, 1080});
    screenB->SetActive(false);
    first = MakeButton("First", screenA, {0, 0});
    first->onClick.AddListener([this] {
      screenA->SetActive(false);
      screenB->SetActive(true);
    });
    MakeButton("Second", screenB, {0, 0});
    MakeButton("Other", screenB, {600, 0});
    Step();
  }
  ds::Button* MakeButton(const std::string& name, ds::Object* parent, Vector2 at) {
    auto* b = MakeImage(name, parent, at, {300, 150})->gameObject()->AddComponent<ds::Button>();
    b->onClick.AddListener([name] { Log().push_back(name); });
    return b;
  }
  // Press and release, one frame each, with no waiting for the guard.
  static void Tap(Vector2 at) {
    Events().PointerDown(Screen(at));
    Step();
    Events().PointerUp(Screen(at));
    Step();
  }
  // The second tap's press `seconds` after the first's.
  static void TapAgainAfter(double seconds, Vector2 at) {
    Step(static_cast<int>(std::lround(seconds * 60)) - 2);
    Tap(at);
  }
  ds::Object* screenA = nullptr;
  ds::Object* screenB = nullptr;
  ds::Button* first = nullptr;
};

TEST_F(PressGuardTest, TheSecondTapOfADoubleTapPressesNothingTheFirstTapPutUnderTheFinger) {
  struct Case {
    const char* what;
    double after;  // seconds from the first press to the second
    Vector2 at;    // the second tap (canvas units); the first is at the centre
    Strings clicked;
  };
  const Case cases[] = {
      {"a double tap", 0.15, {0, 0}, {"First"}},
      {"a double tap that lands a little off", 0.15, {40, -30}, {"First"}},
      {"still within the guard", 0.35, {0, 0}, {"First"}},
      {"a tap the child means, half a second on", 0.5, {0, 0}, {"First", "Second"}},
      {"a tap elsewhere on the new screen", 0.15, {600, 0}, {"First", "Other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Tap({0, 0});
    TapAgainAfter(c.after, c.at);
    Step(30);
    EXPECT_EQ(Log(), c.clicked);
  }
}

TEST_F(PressGuardTest, AnItemThatMovedOrBecameInteractableUnderTheFingerIsNotPressedAtOnce) {
  struct Case {
    const char* what;
    std::function<void(PressGuardTest&)> before;   // before the first tap
    std::function<void(PressGuardTest&)> between;  // after it, as the game would
  };
  const auto none = [](PressGuardTest&) {};
  const Case cases[] = {
      {"another item slides under the finger",
       [](PressGuardTest& t) {
         ds::Button* slider = t.MakeButton("Slider", t.screenA, {600, 0});
         t.first->onClick.AddListener([slider] { slider->rectTransform()->anchoredPosition = {0, 0}; });
       },
       none},
      {"the item under the finger moves",
       [](PressGuardTest& t) {
         ds::Button* b = t.first;
         b->onClick.AddListener([b] { b->rectTransform()->anchoredPosition = b->rectTransform()->anchoredPosition + Vector2{40, 0}; });
       },
       none},
      {"a dead button comes to life", [](PressGuardTest& t) { t.first->interactable = false; },
       [](PressGuardTest& t) { t.first->interactable = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    first->onClick.RemoveAllListeners();
    first->onClick.AddListener([] { Log().push_back("First"); });
    c.before(*this);
    Step();
    Tap({0, 0});
    c.between(*this);
    const Strings afterFirst = Log();
    TapAgainAfter(0.15, {0, 0});
    EXPECT_EQ(Log(), afterFirst) << "the double tap's second tap pressed something";
    Step(30);
    Tap({0, 0});
    EXPECT_GT(Log().size(), afterFirst.size()) << "a later tap was not taken";
  }
}

TEST_F(PressGuardTest, ATapTwiceOnWhatStaysIsTwoClicksAndAHeldBackPressNeverDrags) {
  // A button that changes nothing: a double tap is two clicks.
  first->onClick.RemoveAllListeners();
  first->onClick.AddListener([] { Log().push_back("First"); });
  Tap({0, 0});
  TapAgainAfter(0.15, {0, 0});
  EXPECT_EQ(Log(), (Strings{"First", "First"}));
  EXPECT_EQ(Events().pointer().clickCount, 2);

  // A card the first tap put under the finger: the held-back press, moved
  // and let go, sends it nothing at all.
  SetUp();
  MakeImage("Card", screenB, {0, 0}, {150, 150})->gameObject()->AddComponent<Recorder>();
  Tap({0, 0});
  Step(7);
  Events().PointerDown(Screen({0, 0}));
  Step();
  Events().PointerMove(Screen({200, 0}));
  Step();
  Events().PointerUp(Screen({200, 0}));
  Step();
  EXPECT_EQ(Log(), Strings{"First"});
  EXPECT_FALSE(Events().pressed());
}

TEST_F(PressGuardTest, ASwitchSelectIsNoFingerAndIsTaken) {
  Tap({0, 0});
  Step(7);
  Events().SelectAt(Screen({0, 0}));
  Step(2);
  EXPECT_EQ(Log(), (Strings{"First", "Second"}));
}

}  // namespace
}  // namespace ui_test

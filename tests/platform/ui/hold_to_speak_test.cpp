// Press and hold to hear: the held label is spoken and the press ends
// without a click; a short press clicks and says nothing.
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class HoldToSpeakTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ds::AccessOptions::Get() = ds::AccessOptions{};
    // The callback captures this fixture, so options holding it must not outlive the test;
    // TearDown replaces them before the base fixture is torn down.
    ds::AccessOptions::Get().speak = [this](const std::string& t) { said.push_back(t); };
    ds::Image* img = MakeImage("Btn", canvasObj, {0, 0}, {300, 120});
    img->gameObject()->AddComponent<ds::Button>()->onClick.AddListener([this] { ++clicks; });
    ds::Image* pic = MakeImage("Picture", img->gameObject(), {-100, 0}, {80, 80});
    // Picture and label take no hits, so a press on either lands on the button's own image. The
    // words to speak must then be found from the button, not from the object that was hit.
    pic->raycastTarget = false;
    auto* label = MakeRect("Label", img->gameObject(), {50, 0}, {180, 100})->AddComponent<ds::Text>();
    label->text = "開始";
    label->raycastTarget = false;
    auto* sign = MakeRect("Sign", canvasObj, {0, 300}, {300, 100})->AddComponent<ds::Text>();
    sign->text = "請將圖卡拖到正確嘅次序";  // a label that takes no hits
    sign->raycastTarget = false;
  }
  void TearDown() override {
    ds::AccessOptions::Get() = ds::AccessOptions{};
    UiTest::TearDown();
  }
  // Turns seconds into frames at 60 a second, rounded to the nearest: 0.6 gives 36 steps and 0.5
  // gives 30. The release is queued after those frames and needs the last Step to be delivered.
  void Hold(ds::Vector2 at, double seconds) {
    Events().PointerDown(Screen(at));
    Step(static_cast<int>(seconds * 60 + 0.5));
    Events().PointerUp(Screen(at));
    Step();
  }
  std::vector<std::string> said;
  int clicks = 0;
};

TEST_F(HoldToSpeakTest, AHeldButtonIsSpokenAndNotClicked) {
  struct Case {
    const char* what;
    ds::Vector2 at;
    double seconds;
    std::vector<std::string> said;
    int clicks;
  };
  const Case cases[] = {
      {"held on its label", {50, 0}, 0.6, {"開始"}, 0},
      {"held on its picture: the button's labels", {-100, 0}, 0.7, {"開始"}, 0},
      {"a label that takes no hits", {0, 300}, 0.6, {"請將圖卡拖到正確嘅次序"}, 0},
      {"a short press clicks", {50, 0}, 0.5, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so what the previous case recorded is cleared first.
    said.clear();
    clicks = 0;
    Hold(c.at, c.seconds);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(clicks, c.clicks);
  }
}

// A button whose time to press runs out (the bus moves on): the press is the
// click, so holding it to hear it still calls, and once.
TEST_F(HoldToSpeakTest, ABellIsPressedAtThePressSoAHeldPressIsSpokenAndStillTaken) {
  ds::Find("Btn")->GetComponent<ds::Button>()->clickOnPress = true;
  Events().PointerDown(Screen({50, 0}));
  Step();
  EXPECT_EQ(clicks, 1) << "taken with the press, before its time can run out";
  Step(60);
  Events().PointerUp(Screen({50, 0}));
  Step();
  EXPECT_EQ(said, std::vector<std::string>{"開始"});
  EXPECT_EQ(clicks, 1);
  Step(30);
  Hold({50, 0}, 0.1);
  EXPECT_EQ(clicks, 2) << "a short press rings once too";
}

// With speaking off, a full second's hold is an ordinary press: nothing is said and the release
// clicks.
TEST_F(HoldToSpeakTest, TheTeacherCanTurnItOff) {
  ds::AccessOptions::Get().speakOnHold = false;
  Hold({50, 0}, 1);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test

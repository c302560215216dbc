// The urinal game on its real scene, played with a held finger: the power
// runs down only while the finger is on the screen during play, dirt grows
// only off the target, the stars follow the dirt, and the record G13 goes
// to the school server for a logged-in child only.
#include <gtest/gtest.h>

#include "games/single/go_to_toliect_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "single_scene_fixture.h"
#include "shell/timer.h"

namespace {

using namespace single_test;
using Game = GoToToliectController;

Game& G() { return *Game::Instate.Get(); }
// A point in canvas units (from the centre, y up) as the screen sees it.
ds::Vector2 Screen(float x, float y) { return ds::ui::CanvasToScreen({x, y}); }

class GoToTolietTest : public SingleSceneTest {
 protected:
  void Open(bool easy, const std::string& account = "") {
    context = MakeContext(account);
    OpenMiniGame(context, 4, easy);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "GoToToliet");
    ASSERT_TRUE(Game::Instate);
  }
  static void Begin() { Click("Canvas/IntroScreen/StartBtn"); }
  static ds::Vector2 Target() { return At(G().CorrentPlace.Get()); }
  static ds::Vector2 OffTarget() { return Screen(700, 300); }
  SceneHelper* context = nullptr;
};

TEST(GoToTolietStars, BandsAtTheirEdges) {
  struct Case {
    float dirt;
    int stars;
    bool good;
  };
  const Case cases[] = {{0, 4, true},         {0.1999f, 4, true}, {0.2f, 3, true},  {0.3999f, 3, true},
                        {0.4f, 3, true},      {0.4999f, 3, true}, {0.5f, 2, false}, {0.6999f, 2, false},
                        {0.7f, 1, false},     {0.7999f, 1, false}, {0.8f, 0, false}, {5, 0, false},
                        {100, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dirt);
    EXPECT_EQ(Game::StarsFor(c.dirt), c.stars);
    EXPECT_STREQ(Game::MessageFor(c.dirt), c.good ? Game::kGood : Game::kTryAgain);
  }
}

TEST_F(GoToTolietTest, TenSecondsOnTheTargetEndsWithFourStars) {
  Open(true);
  Begin();
  ASSERT_EQ(G().state, Game::State::Playing);
  Press(Target());
  Wait(9.9);
  EXPECT_EQ(G().state, Game::State::Playing);
  EXPECT_NEAR(G().power, 1, 0.2);
  Wait(0.2);
  ASSERT_EQ(G().state, Game::State::Result);
  Release(Target());
  EXPECT_EQ(G().dirtyValue, 0);
  EXPECT_EQ(G().NumberOfStar, 4);
  EXPECT_EQ(Obj("Canvas/ResultScreen/ResultText")->GetComponent<ds::Text>()->text, "做得好! 記住要保持廁所清潔");
  EXPECT_TRUE(Obj("Canvas/ResultScreen/StarRow/Gold/Star3")->activeSelf());
  EXPECT_EQ(G().powerBar->fillAmount, 0);
  // Nobody logged in: the line is made (id by the menu's table) and ends in ", --".
  EXPECT_EQ(G().Record().rfind("G13,,0,4,", 0), 0u) << G().Record();
  EXPECT_EQ(G().Record().substr(G().Record().size() - 4), ", --");
}

TEST_F(GoToTolietTest, LiftingTheFingerStopsThePower) {
  Open(true);
  Begin();
  Press(Target());
  Wait(4);
  Release(Target());
  const float left = G().power;
  EXPECT_NEAR(left, 60, 0.5);
  Wait(8);
  EXPECT_EQ(G().power, left);
  EXPECT_EQ(G().state, Game::State::Playing);
  Press(Target());
  Wait(5.9);
  EXPECT_EQ(G().state, Game::State::Playing);
  Wait(0.3);
  EXPECT_EQ(G().state, Game::State::Result);
  // Only the held seconds count towards the power, but the timer ran all along.
  EXPECT_GT(G().timer->time, 17.5f);
}

TEST_F(GoToTolietTest, AQuarterSecondOffTheTargetCostsEveryStar) {
  Open(true);
  Begin();
  Press(OffTarget());
  Wait(0.25);
  // The flag from the pointer may take effect a frame later.
  EXPECT_NEAR(G().dirtyValue, 5, 0.4);
  // The picture shows the dirt of the frame before (the screen is set before the logic).
  EXPECT_NEAR(G().Dirt()->color.a, G().dirtyValue * 0.01f, 20.0f / 60 * 0.01f + 1e-6);
  dstest::Move(Target());
  Wait(10);
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().NumberOfStar, 0);
  EXPECT_EQ(G().resultMsg, "繼續努力! 記住要保持廁所清潔");
  EXPECT_FALSE(G().ResultStars[0]->activeSelf());
}

TEST_F(GoToTolietTest, DirtIsFullyOpaqueAfterFiveSecondsOffTheTargetAndStaysAtAHundred) {
  Open(true);
  Begin();
  Press(OffTarget());
  Wait(4.9);
  EXPECT_LT(G().Dirt()->color.a, 1);
  Wait(0.3);
  EXPECT_EQ(G().Dirt()->color.a, 1);
  Wait(2);
  EXPECT_EQ(G().dirtyValue, 100);
  EXPECT_EQ(G().Dirt()->color.a, 1);
}

TEST_F(GoToTolietTest, TheFingerCountsOnlyDuringPlay) {
  Open(true);
  // Held on the intro screen (where 開始 is), the finger spends nothing.
  Press(OffTarget());
  Wait(2);
  Release(OffTarget());
  EXPECT_EQ(G().power, 100);
  EXPECT_EQ(G().dirtyValue, 0);
  Begin();
  EXPECT_EQ(G().power, 100) << "the tap on 開始 spent power";
  Press(Target());
  Wait(10.2);
  ASSERT_EQ(G().state, Game::State::Result);
  // On the result screen a finger off the target makes no dirt, and the
  // back button still takes its tap.
  Release(Target());
  Press(OffTarget());
  Wait(1);
  Release(OffTarget());
  EXPECT_EQ(G().dirtyValue, 0);
  EXPECT_EQ(G().NumberOfStar, 4);
  Click("Canvas/ResultScreen/BackBtn");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(GoToTolietTest, HardModeHasTheSmallTarget) {
  Open(false);
  EXPECT_FALSE(Obj("Canvas/MainScreen/Easy") && Obj("Canvas/MainScreen/Easy")->activeSelf());
  Begin();
  EXPECT_TRUE(Obj("Canvas/MainScreen/Hard")->activeSelf());
  EXPECT_EQ(G().CorrentPlace.Get(), G().RightPlaceHard.Get());
  const ds::Vector2 size = G().RightPlaceHard->rectTransform()->Size();
  EXPECT_LT(size.x, G().RightPlace->rectTransform()->Size().x);
  // Just inside the lower-left edge is on the target; the upper-right edge is not.
  const ds::Vector3 p = G().RightPlaceHard->rectTransform()->localPosition();
  Press(Screen(p.x - size.x / 2 + 1, p.y - size.y / 2 + 1));
  Step(2);
  EXPECT_FALSE(G().isWrongplace);
  EXPECT_TRUE(G().isTouch);
  dstest::Move(Screen(p.x + size.x / 2 + 1, p.y));
  Step(1);
  EXPECT_TRUE(G().isWrongplace);
  dstest::Move(Screen(p.x, p.y));
  Wait(10);
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().Record().rfind("G13,,1,", 0), 0u) << G().Record();
}

TEST_F(GoToTolietTest, TheMarkFollowsTheFingerAndGoesBackWhenItLifts) {
  Open(true);
  Begin();
  ds::Object* mark = Obj("Canvas/MainScreen/Aim");
  const ds::Vector3 rest = mark->transform().localPosition();
  Press(Target());
  Step();
  const ds::Vector3 held = mark->transform().position();
  EXPECT_NEAR(held.x, Target().x, 0.5);
  EXPECT_NEAR(held.y, Target().y, 0.5);
  Wait(1);  // held past a tap: the finger's own hold
  Release(Target());
  Step();
  EXPECT_EQ(mark->transform().localPosition(), rest);
  EXPECT_FALSE(G().isTouch);
}

// By taps (the teacher's tap-to-carry setting, on by default): a tap starts
// the stream, a tap on the same spot stops it, a tap elsewhere slides it
// there first; the power and the dirt count as under a finger.
TEST_F(GoToTolietTest, ByTapsTheStreamStartsAndStopsAndEndsAsUnderAFinger) {
  Open(true);
  Begin();
  dstest::Tap(Target());
  Wait(4);
  dstest::Tap(Target());
  const float left = G().power;
  EXPECT_NEAR(left, 60, 0.5);
  EXPECT_FALSE(G().isTouch);
  Wait(2);
  EXPECT_EQ(G().power, left);
  dstest::Tap(Target());
  Wait(6.2);
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().NumberOfStar, 4);
  Step(2);
  EXPECT_FALSE(ds::Input::PointerDown()) << "the stream lets go with the game's screen";
}

TEST_F(GoToTolietTest, ByTapsASlideOffTheSmallTargetLeavesAPuddle) {
  Open(false);
  Begin();
  dstest::Tap(Target());
  dstest::Tap(OffTarget());
  Step(40);
  EXPECT_FALSE(G().isTouch);
  EXPECT_GT(G().dirtyValue, 0.8f) << "the places on the way were off the target";
  dstest::Tap(Target());
  Wait(10);
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().NumberOfStar, 0);
}

TEST_F(GoToTolietTest, WithoutAGameContextItPlaysEasyAndRecordsNothing) {
  LoadAlone("GoToToliet");
  ASSERT_TRUE(Game::Instate);
  EXPECT_TRUE(G().isEasy);
  Begin();
  Press(Target());
  Wait(10.2);
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().Record(), "");
  Release(Target());
  Click("Canvas/ResultScreen/BackBtn");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(GoToTolietTest, TheRecordReachesTheServerForALoggedInChildOnly) {
  StartServer();
  for (const std::string account : {"S1|Amy", "guest"}) {
    SCOPED_TRACE(account);
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    ds::Settings::SetString(LoginController::kAccountKey, "");
    Open(false, account);
    Begin();
    Press(Target());
    Wait(10.2);
    ASSERT_EQ(G().state, Game::State::Result);
    Release(Target());
    if (account == "guest") {
      StepUntilReal([] { return false; }, 0.5);  // time for a post that must not come
      EXPECT_TRUE(OutboxEmpty());
      continue;
    }
    EXPECT_EQ(context->log, G().Record());
    ASSERT_TRUE(StepUntilReal(OutboxEmpty, 20)) << "the post did not finish";
  }
  const std::string stored = Records();
  EXPECT_EQ(stored.rfind("G13,S1,1,4,", 0), 0u) << stored;
  EXPECT_EQ(stored.substr(stored.size() - 5), ", --\n") << stored;
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 1) << stored;
}

}  // namespace

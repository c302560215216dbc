// The toilet-paper game on its real scene: the roll pulled by its handle,
// the count of squares at the edges of each square, the mark and comment,
// the confirm cycle, the easy-mode tip, and no record for anyone.
#include <gtest/gtest.h>

#include "games/single/toilet_paper_game_controller.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "single_scene_fixture.h"

namespace {

using namespace single_test;
using Game = ToiletPaperGameController;

// Dereferences the current controller, so it is for use only while the game's scene is loaded;
// Open checks Instate before a test gets here.
Game& G() { return *Game::Instate.Get(); }
std::string Label(const std::string& path) { return ds::Find(path)->GetComponent<ds::Text>()->text; }
int Marks(const std::string& name) {
  int n = 0;
  // Looks at direct children only and compares the whole name, so counting "Star" does not take in
  // "StarMissed".
  for (const auto& c : G().StarParent->children())
    if (c->name == name) ++n;
  return n;
}

class ToiletPaperGameTest : public SingleSceneTest {
 protected:
  // A failed ASSERT here leaves only Open; the test that called it still runs on.
  void Open(bool easy, const std::string& account = "") {
    context = MakeContext(account);
    OpenMiniGame(context, 5, easy);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "ToiletPaperGame");
    ASSERT_TRUE(Game::Instate);
  }
  static void Begin() { Click("Canvas/IntroScreen/StartBtn"); }
  static void Confirm() { Click("Canvas/MainScreen/ConfirmBtn"); }
  // The hand dragged along the roll until the value is about v.
  static void PullTo(float v) {
    ds::Scrollbar* roll = G().scrollbar.Get();
    // The drag starts at the handle's present place, so PullTo works from whatever value the roll
    // has now.
    const ds::Vector2 from = At(roll->handleRect.Get());
    // The handle covers the share `size` of the roll, so only the rest is travel. On a roll 1000
    // units wide with size 0.2, going from 0 to 0.56 takes 0.56 * 800 = 448 units.
    const float travel = roll->gameObject()->rectTransform()->Size().x * (1 - roll->size);
    // Turns layout units into screen pixels, the layout being 1920 wide: on a screen 1280 wide
    // those 448 units become about 299 pixels.
    const float scale = ds::Screen::width / 1920.0f;
    dstest::Drag(from, {from.x + (v - roll->value) * travel * scale, from.y}, 8);
  }
  SceneHelper* context = nullptr;
};

TEST(ToiletPaperSquares, CountAtTheEdgesOfEachSquare) {
  // Each square is an eighth of the roll and counts once its edge is reached: 0.499 * 8 = 3.99
  // gives 3, while 0.5 gives 4. Only a full pull to 1 gives 8.
  const std::pair<float, int> cases[] = {{0, 0},     {0.124f, 0}, {0.125f, 1}, {0.499f, 3}, {0.5f, 4},
                                         {0.624f, 4}, {0.625f, 5}, {0.999f, 7}, {1, 8}};
  for (const auto& [v, n] : cases) EXPECT_EQ(Game::Squares(v), n) << v;
}

// By taps (tap-to-carry on, the default): each tap on the roll right of
// the hand is one more square, a tap left of it one less; the result is the
// finger's for the same count.
TEST_F(ToiletPaperGameTest, ByTapsEachTapIsOneSquareAndFourGetTheStar) {
  Open(false);
  Begin();
  ds::Object* roll = G().scrollbar->gameObject();
  const ds::Vector2 centre = At(roll);
  const float half = roll->rectTransform()->Size().x / 2 * ds::Screen::width / 1920.0f;
  const ds::Vector2 right{centre.x + half - 10, centre.y}, left{centre.x - half + 10, centre.y};
  for (int n = 1; n <= 5; ++n) {
    dstest::Tap(right);
    Step(3);
    ASSERT_EQ(G().Taken(), n);
  }
  dstest::Tap(left);
  Step(3);
  EXPECT_EQ(G().Taken(), 4);
  EXPECT_EQ(Label("Canvas/MainScreen/Count/Value"), "4格");
  Confirm();
  EXPECT_EQ(Marks("Star"), 1);
}

TEST_F(ToiletPaperGameTest, FourSquaresGetAStarAndConfirmingCyclesResultAndEnd) {
  Open(true);
  Begin();
  EXPECT_EQ(Label("Canvas/MainScreen/Count/Value"), "0格");
  // Four squares span 0.5 up to 0.625, so aiming near the middle leaves room for a drag that lands
  // slightly off.
  PullTo(0.56f);
  Step();
  ASSERT_EQ(G().Taken(), 4) << G().scrollbar->value;
  EXPECT_EQ(Label("Canvas/MainScreen/Count/Value"), "4格");
  Confirm();
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(Label("Canvas/ResultScreen/ResultText"), "做得好！拉四格廁紙就啱啱好。");
  EXPECT_EQ(Label("Canvas/ResultScreen/Count/Value"), "4格");
  EXPECT_EQ(Marks("Star"), 1);
  Click("Canvas/ResultScreen/NextBtn");
  EXPECT_EQ(G().state, Game::State::End);
  EXPECT_TRUE(ds::Find("Canvas/EndScreen")->activeSelf());
  // Going on to the end screen adds no mark.
  EXPECT_EQ(Marks("Star"), 1);
  // A third confirm judges again: back on the result screen with a second mark.
  G().FinishGame();
  EXPECT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(Marks("Star"), 2);
}

TEST_F(ToiletPaperGameTest, FiveSquaresAreTooMany) {
  Open(false);
  Begin();
  // 0.66 * 8 = 5.28, which is inside the fifth square's span of 0.625 up to 0.75.
  PullTo(0.66f);
  Step();
  ASSERT_EQ(G().Taken(), 5);
  Confirm();
  EXPECT_EQ(Label("Canvas/ResultScreen/ResultText"), "繼續努力！拉四格廁紙就啱啱好。");
  EXPECT_EQ(Marks("StarMissed"), 1);
  EXPECT_EQ(Marks("Star"), 0);
}

TEST_F(ToiletPaperGameTest, TheTipShowsInEasyModeOnly) {
  Open(false);
  Begin();
  // The tip may be absent or merely inactive; the first operand keeps a null result from being
  // dereferenced.
  EXPECT_FALSE(ds::Find("Canvas/MainScreen/Tips") && ds::Find("Canvas/MainScreen/Tips")->ActiveInHierarchy());
  Clean();
  ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  Open(true);
  Begin();
  EXPECT_TRUE(ds::Find("Canvas/MainScreen/Tips")->ActiveInHierarchy());
}

TEST_F(ToiletPaperGameTest, NoRecordForALoggedInChildAndNoneWithoutAContext) {
  Open(true, "S1|Amy");
  // Without a real login the empty log and outbox below would prove nothing.
  ASSERT_TRUE(LoginController::instate->isLogin);
  Begin();
  PullTo(0.56f);
  Confirm();
  Click("Canvas/ResultScreen/NextBtn");
  EXPECT_EQ(context->log, "");
  EXPECT_TRUE(OutboxEmpty());

  Clean();
  ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  LoadAlone("ToiletPaperGame");
  // With no menu context to pass a mode, the game falls back to easy.
  EXPECT_TRUE(G().isEasy);
  Begin();
  // Confirming with the roll untouched is allowed and is judged as well.
  Confirm();
  EXPECT_EQ(G().state, Game::State::Result);
  Click("Canvas/ResultScreen/NextBtn");
  Click("Canvas/EndScreen/BackBtn");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace

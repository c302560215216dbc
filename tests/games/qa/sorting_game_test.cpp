// The step-ordering game on its real scene: scales per number of steps, the
// block and solution rows, the OK rule while a card is held, grading and the
// answer line, and leaving when a level is missing.
#include "games/qa/sg_game_controller.h"
#include "games/qa/sorting_game_cards.h"
#include "games/qa/sorting_game_controller.h"
#include "platform/ui/grid_layout_group.h"
#include "shell/record_text.h"
#include "platform/ui/sprite.h"
#include "shell/resource.h"
#include "qa_fixture.h"

namespace {

using namespace qa_test;
using Game = SortingGame::SortingGameController;
using SortingGame::State;

constexpr const char* kScene = "SortingGame";
constexpr const char* kStart = "Canvas/Intro/StartButton";
constexpr const char* kOk = "Canvas/Main Game/OkButton";

// Looks the controller up through Instate at each call. Tests load the scene more than once, so a
// stored reference would still mean the previous scene's controller. The result is dereferenced
// without a check, so the scene must be loaded first.
Game& G() { return *SGGameController::Instate->sortingGameController.Get(); }
// Finds a card while it lies in the card field. A placed card has another path, such as
// AnswerFields/Block1/r1_s1, and has to be looked up there.
ds::Object* Card(const std::string& step) { return ds::Find("Canvas/Main Game/ItemFields/" + step); }
ds::Object* Block(int b) { return ds::Find("Canvas/Main Game/AnswerFields/Block" + std::to_string(b)); }
ds::Vector2 Cell(const std::string& path) { return ds::Find(path)->GetComponent<ds::GridLayoutGroup>()->cellSize; }
// StepName(1, 7) gives "r1_s7", which is both the card object's name and the way the step is
// written in the answer line.
std::string StepName(int routine, int step) { return "r" + std::to_string(routine) + "_s" + std::to_string(step); }

class SortingTest : public QaGameTest {
 protected:
  // The scene with the hard level's steps replaced by `n` pictures (the
  // girls' toilet routine has 8; a ninth comes from the toilet routine).
  void LoadWithSteps(int n, bool easyContext = false) {
    // Set before the load, so the difficulty is in place whenever the scene reads it.
    if (easyContext) MakeContext()->isEasy = true;
    LoadAlone(kScene);
    // With n = 0 the authored steps stay: r1_s1 to r1_s7 on the hard level. A replacement has to
    // be made before Begin(), because the started game takes its number of cards and blocks from
    // this list.
    if (n > 0) {
      auto* level = ds::Find("Canvas/Levels/Hard")->GetComponent<Resource>();
      level->stepSprites.clear();
      for (int i = 1; i <= n; ++i) {
        std::string error;
        const std::string file = i <= 8 ? "pictures/steps/r5_s" + std::to_string(i) + ".png" : "pictures/steps/r6_s1.png";
        level->stepSprites.push_back(ds::Assets::Load<ds::Sprite>(file, error));
      }
    }
    // The fixed seed, set just before the start, makes random draws from there on repeat from run
    // to run.
    ds::Random::InitState(4);
    Begin(kStart);
  }
  // Steps of the hard brushing-teeth level placed block by block.
  void Place(const std::vector<int>& order) {
    // order[b] is the step for block b + 1, so {2, 1, 3} puts r1_s2 on block 1 and r1_s1 on block
    // 2.
    for (size_t b = 0; b < order.size(); ++b) {
      Drag(Card(StepName(1, order[b])), Block(static_cast<int>(b) + 1));
      // A fatal failure inside Drag() returns from that helper alone, so the loop has to stop
      // itself.
      if (::testing::Test::HasFatalFailure()) return;
    }
    Step();
  }
};

TEST_F(SortingTest, ScalesFollowTheNumberOfSteps) {
  struct Case {
    int n;
    float cards, blocks, stars, solution;
  };
  // Of these counts, only 6, 7 and 8 shrink the cards, blocks and stars. Nine steps go back to the
  // full scale of 4 and 5, so the scale does not simply fall as the count grows.
  const Case cases[] = {{4, 1, 1, 1, 0.8f}, {5, 1, 1, 1, 0.8f}, {6, 0.9f, 0.8f, 0.9f, 0.8f},
                        {7, 0.8f, 0.7f, 0.8f, 0.7f}, {8, 0.7f, 0.6f, 0.7f, 0.6f}, {9, 1, 1, 1, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    LoadWithSteps(c.n);
    ASSERT_EQ(G().state, State::Playing);
    EXPECT_EQ(G().totalItem, c.n);
    // With 7 steps a card cell is 220 * 0.8 = 176 on both sides, while a block cell is 240 * 0.7 =
    // 168 wide and stays 300 high.
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/ItemFields").x, 220 * c.cards);
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/ItemFields").y, 220 * c.cards);
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/AnswerFields").x, 240 * c.blocks);
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/AnswerFields").y, 300) << "blocks shrink in width only";
    EXPECT_EQ(G().itemObjects[0]->transform().localScale(), ds::Vector3(c.cards, c.cards, 0));
    EXPECT_EQ(Block(c.n)->transform().localScale(), ds::Vector3(c.blocks, c.blocks, 0));
    // Blocks 1..N, labelled, only the last without its arrow.
    for (int b = 1; b <= c.n; ++b) {
      ASSERT_NE(Block(b), nullptr);
      EXPECT_EQ(Block(b)->FindChild("Text")->GetComponent<ds::Text>()->text, std::to_string(b));
      EXPECT_EQ(Block(b)->FindChild("Arrow")->activeSelf(), b != c.n);
    }
    // Called directly because the cards are still in their field, which keeps the OK button off.
    // The confirm is needed to get the star row laid out, and Next() then brings up the solution
    // row.
    G().ConfirmAnswer();
    Step();
    // Unlike the blocks, the star cells shrink on both axes: with 7 steps they are 192 by 112.
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/Stars").x, 240 * c.stars);
    EXPECT_FLOAT_EQ(Cell("Canvas/Main Game/Stars").y, 140 * c.stars);
    G().Next();
    Step();
    EXPECT_FLOAT_EQ(Cell("Canvas/EndGame/CorrectAnswer").x, 240 * c.solution);
    const ds::Object* last = ds::Find("Canvas/EndGame/CorrectAnswer/Answer" + std::to_string(c.n));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->FindChild("Text")->activeSelf());
    EXPECT_FALSE(last->FindChild("Arrow")->activeSelf());
    EXPECT_TRUE(ds::Find("Canvas/EndGame/CorrectAnswer/Answer1")->FindChild("Arrow")->activeSelf());
    // The next case loads the same scene inside the same test, so the old objects and UI state
    // have to go first, or lookups by path could meet the previous case's objects.
    ds::World::Get().Reset();
    ds::Ui::Reset();
  }
}

TEST_F(SortingTest, TheCardsAreAPermutationOfTheSteps) {
  LoadWithSteps(0);
  std::vector<std::string> names;
  for (const auto& c : G().itemObjects) names.push_back(c->name);
  // Sorting removes the shuffle from the comparison: any order passes, but a missing, doubled or
  // foreign step fails.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"r1_s1", "r1_s2", "r1_s3", "r1_s4", "r1_s5", "r1_s6", "r1_s7"}));
}

TEST_F(SortingTest, OkOnlyWithAnEmptyCardFieldAndNoCardHeld) {
  LoadWithSteps(0);
  Place({1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(Interactable(kOk)) << "one card left";
  // Picks the card up without releasing it. The field is then already empty, so a rule that looked
  // at the field alone would turn the button on too early.
  DragHold(ds::Ui::ScreenCenter(Card(StepName(1, 7))), {960, 540});
  Step();
  EXPECT_EQ(ds::Find("Canvas/Main Game/ItemFields")->childCount(), 0);
  EXPECT_FALSE(Interactable(kOk)) << "the last card is held, not placed";
  // The pointer moves to block 7 and a frame passes before the release, so the drop takes place
  // over the block and not at the point where the card was being held.
  ds::Vector2 at = ds::Ui::ScreenCenter(Block(7));
  ds::EventSystem::Get().PointerMove(at);
  Step();
  Release(at);
  EXPECT_TRUE(Interactable(kOk));
}

TEST_F(SortingTest, DroppedCardsLandOnTheirFlatScaledBlockAndSwapWithTheCardThere) {
  LoadWithSteps(0);  // 7 steps: blocks scaled (0.7, 0.7, 0)
  Drag(Card(StepName(1, 1)), Block(1));
  ds::Object* one = ds::Find("Canvas/Main Game/AnswerFields/Block1/r1_s1");
  ASSERT_NE(one, nullptr);
  // A z scale of 0 cannot be inverted, so placing a card by converting into the block's local
  // space could go wrong. World x and y are compared to catch that.
  EXPECT_NEAR(one->transform().position().x, Block(1)->transform().position().x, 0.01) << "at the block, not elsewhere";
  EXPECT_NEAR(one->transform().position().y, Block(1)->transform().position().y, 0.01);
  EXPECT_EQ(Block(1)->GetChild(Block(1)->childCount() - 1), one) << "the block's last child";
  // Card 2 onto block 1: card 1 goes back to the card field.
  Drag(Card(StepName(1, 2)), Block(1));
  EXPECT_NE(ds::Find("Canvas/Main Game/ItemFields/r1_s1"), nullptr);
  // From block 1 onto block 2 (empty) and back onto block 2 itself: stays.
  Drag(ds::Find("Canvas/Main Game/AnswerFields/Block1/r1_s2"), Block(2));
  Drag(ds::Find("Canvas/Main Game/AnswerFields/Block2/r1_s2"), Block(2));
  EXPECT_NE(ds::Find("Canvas/Main Game/AnswerFields/Block2/r1_s2"), nullptr);
  // Released over nothing: back to block 2, at its place.
  Drag(ds::Find("Canvas/Main Game/AnswerFields/Block2/r1_s2"), ds::Vector2{1900, 1060});
  EXPECT_NE(ds::Find("Canvas/Main Game/AnswerFields/Block2/r1_s2"), nullptr);
  // The held card is a static member, so it does not go away with a scene. It has to be empty
  // after the last release.
  EXPECT_FALSE(SortingGame::SortingGameDragHandler::item);
}

TEST_F(SortingTest, GradingGivesAStarPerRightBlockAndOneAnswerLine) {
  LoadWithSteps(0);
  Place({2, 1, 3, 4, 5, 6, 7});
  Wait(8.5);
  Tap(kOk);
  Step();
  EXPECT_EQ(G().star, 5) << "two swapped steps: N - 2";
  // Graded cards stay put, so the answer line reads what was graded.
  Drag(ds::Find("Canvas/Main Game/AnswerFields/Block1/r1_s2"), Block(2));
  EXPECT_NE(ds::Find("Canvas/Main Game/AnswerFields/Block1/r1_s2"), nullptr);
  EXPECT_EQ(G().starObjects.size(), 7u);
  // Read before the further wait, so the answer line matches only if the clock stopped at the
  // confirm.
  const float played = G().time;
  Wait(5);
  Tap("Canvas/Main Game/NextButton");
  Step();
  G().Next();  // again in End: no second line
  Step(2);
  // The line holds the order as placed, the right order, the time and the stars, separated by ", "
  // and closed by "|". The first two blocks show the swap: r1_s2 before r1_s1.
  const std::string expected = "r1_s2>r1_s1>r1_s3>r1_s4>r1_s5>r1_s6>r1_s7, r1_s1>r1_s2>r1_s3>r1_s4>r1_s5>r1_s6>r1_s7, " +
                               shell::SecondsText(played) + ", 5|";
  EXPECT_EQ(G().log, expected);
  EXPECT_GT(played, 8.5f);
  EXPECT_LT(played, 10.0f) << "time to the confirm, not to the end screen";
  EXPECT_EQ(ds::Find("Canvas/EndGame/ResultText")->GetComponent<ds::Text>()->text, "恭喜你有5粒星!\n記得要依次序刷牙呀!");
  EXPECT_EQ(ds::Find("Canvas/EndGame/EndButton/Label")->GetComponent<ds::Text>()->text, "結束");
}

TEST_F(SortingTest, EasyPlaysTheFirstLevelAndHandsTheLineToTheContextOnLeaving) {
  LoadWithSteps(0, true);
  ASSERT_EQ(G().totalItem, 4);
  // Each drag takes a card out of the field, so child 0 is the next one left. The cards' order is
  // not known here, and the test does not look at the stars.
  for (int b = 1; b <= 4; ++b) Drag(ds::Find("Canvas/Main Game/ItemFields")->GetChild(0), Block(b));
  Step();
  Tap(kOk);
  Step();
  Tap("Canvas/Main Game/NextButton");
  Step();
  // Copied now, because leaving loads Main and the controller can no longer be asked afterwards.
  const std::string line = G().log;
  ASSERT_FALSE(line.empty());
  Tap("Canvas/EndGame/EndButton");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(SceneHelper::sc->log, line);
}

TEST_F(SortingTest, AMissingLevelTakesTheChildBackToTheMenu) {
  LoadAlone(kScene);
  // Without an easy context the hard level is played, which is level 1 here. It is removed before
  // the start, so the start has to cope with finding nothing.
  ds::Destroy(ds::Find("Canvas/Levels/Hard"));
  Begin(kStart);
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  EXPECT_TRUE(HasLog("SortingGame: no level 1"));
}

}  // namespace

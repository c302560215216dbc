// The game context, the scene table and the splash, on the real scenes.
#include "shell/opening.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

// Checks how the game context picks a scene and survives scene loads, and when the splash gives
// way to the menu. The tests set chapter and gameID on the context, ask for a change and step a
// frame, since a requested load takes effect only at the end of a frame. Results are read from the
// context, the active scene's name and the debug log, which is cleared where the first line or a
// count matters.
class ShellContext : public ShellTest {};

// The first two fields are the input, the rest the expected result. In the table realid is chapter
// - 1, plus 9 when gameID is 1: chapter 6 with gameID 1 gives 14. Chapter 0 with gameID 1 gives 8,
// which falls back among the step activities.
struct SceneCase {
  int chapter, gameID;
  const char* scene;
  int realid;
  const char* id;
};

// Every entry of the table: nine step activities, nine mini-games, and the
// chapters the menu never sends.
const SceneCase kScenes[] = {
    {1, 0, "AllSortingGame", 0, "G01"},      {2, 0, "AllSortingGame", 1, "G02"},
    {3, 0, "AllSortingGame", 2, "G03"},      {4, 0, "AllSortingGame", 3, "G04"},
    {5, 0, "AllSortingGame", 4, "G05"},      {6, 0, "AllSortingGame", 5, "G06"},
    {7, 0, "AllSortingGame", 6, "G07"},      {8, 0, "AllSortingGame", 7, "G08"},
    {9, 0, "AllSortingGame", 8, "G09"},      {1, 1, "FindTreasure", 9, "G10"},
    {2, 1, "ChangeClothes", 10, "G11"},      {3, 1, "Change Shoes Game", 11, "G12"},
    {4, 1, "GoToToliet", 12, "G13"},         {5, 1, "ToiletPaperGame", 13, "/"},
    {6, 1, "ToiletGame", 14, "G14"},         {7, 1, "FindTreasure_1", 15, "G15"},
    {8, 1, "Get Off Game", 16, "G16"},       {9, 1, "OrderGame", 17, "/"},
    {0, 1, "AllSortingGame", 8, "G09"},      {4, -1, "AllSortingGame", 3, "G04"},
};

TEST_F(ShellContext, ChangeSceneSetsRealidLogsTheIdAndLoadsTheTableScene) {
  OpenMenu();
  for (const auto& c : kScenes) {
    SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.gameID));
    // Cleared each round so that front() is this round's first line and the count below can be
    // exactly 1.
    ds::Debug::ClearLines();
    Context()->chapter = c.chapter;
    Context()->gameID = c.gameID;
    Context()->ChangeScene();
    // realid is already set when ChangeScene returns, before the load is applied, so the next
    // scene can rely on it.
    EXPECT_EQ(Context()->realid, c.realid);
    EXPECT_EQ(MenuController::gameRealid[static_cast<size_t>(c.realid)], c.id);
    EXPECT_EQ(ds::Debug::Lines().front(), c.id);
    Step();  // applied at the end of the frame; none of the game scenes exists yet
    EXPECT_EQ(CountLog(std::string("Scene '") + c.scene + "' is not in the scene list"), 1);
    // A scene that cannot be found leaves Main active, which is what lets the loop go on with the
    // same context.
    EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  }
}

// The position is the meaning: realid indexes this array, so inserting or moving an entry would
// file results under another game. Places 13 and 17 hold "/" and still have to be there to keep
// the later ones in step.
TEST_F(ShellContext, TheIdTableIsTheEighteenIdsInOrder) {
  const std::array<std::string, 18> want = {"G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08", "G09",
                                            "G10", "G11", "G12", "G13", "/",   "G14", "G15", "G16", "/"};
  EXPECT_EQ(MenuController::gameRealid, want);
  // Comparing addresses shows that access through Instate reaches the one shared array and not a
  // copy.
  EXPECT_EQ(&MenuController::Instate.gameRealid, &MenuController::gameRealid);
}

TEST_F(ShellContext, GamesReadTheIdTableAfterTheMenuSceneIsGone) {
  OpenMenu();
  ds::World::Get().Destroy(ds::Find("Canvas"));  // as a scene load does
  Step();
  // Instate tests false once the menu is destroyed, yet the table must still be readable through
  // it, so that access may not depend on a live menu object.
  EXPECT_FALSE(MenuController::Instate);
  EXPECT_EQ(MenuController::Instate.gameRealid[16], "G16");
}

TEST_F(ShellContext, LoadingTheMenuAgainKeepsOneContextWithItsValues) {
  OpenMenu();
  SceneHelper* first = Context();
  ASSERT_NE(first, nullptr);
  first->chapter = 7;
  first->gameID = 1;
  first->isEasy = true;
  first->realid = 15;
  first->log = "G15,S1,0,2,9.5,1:T";
  first->isGame = true;
  LoginController* login = Login();
  for (int round = 0; round < 2; ++round) {
    ds::SceneManager::LoadScene("Main");
    Step();
    // The reloaded scene must not leave a second context behind, not even for the frame that
    // applies the load.
    EXPECT_EQ(SceneHelperObjects(), 1);
    EXPECT_EQ(Context(), first);
    EXPECT_EQ(Login(), login);
    Step();
  }
  EXPECT_EQ(first->chapter, 7);
  EXPECT_EQ(first->gameID, 1);
  EXPECT_TRUE(first->isEasy);
  EXPECT_EQ(first->realid, 15);
  EXPECT_EQ(first->log, "G15,S1,0,2,9.5,1:T");
  EXPECT_FALSE(first->isGame);  // the menu's start-up clears it
  // The menu itself is new after each load, so it has to find the surviving context again and not
  // keep one from its own scene.
  EXPECT_EQ(Menu()->sceneHelper.Get(), first);
}

TEST_F(ShellContext, Back2MenuLogsAndLoadsSceneIndexOne) {
  ASSERT_TRUE(ds::SceneManager::LoadNow("Opening"));
  SceneHelper::Back2Menu();
  EXPECT_TRUE(ds::Debug::Contains("Going to back to Menu scene"));
  // Back2Menu only asks for the load; the active scene changes in this step.
  Step();
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  ds::Debug::ClearLines();
  Context()->ChangeScene("Opening");
  EXPECT_EQ(ds::Debug::Lines().front(), "Going to scene Opening");
  Step();
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Opening");
}

TEST_F(ShellContext, SplashLoadsTheMenuAfterFiveSecondsWhateverTheUserDoes) {
  ASSERT_TRUE(ds::SceneManager::LoadNow("Opening"));
  // Start runs in the first frame; five seconds later is frame 301.
  for (int f = 0; f < 300; ++f) {
    // Presses the pointer and Escape in one frame and lets go in the next, fifteen times over the
    // 300 frames, so a splash that could be skipped would fail the check inside the loop.
    if (f % 20 == 0) {
      ds::ui::PointerDown({960, 540});
      ds::ui::KeyDown("Escape");
    } else if (f % 20 == 1) {
      ds::ui::PointerUp({960, 540});
      ds::ui::KeyUp("Escape");
    }
    Step();
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "Opening") << "frame " << f;
  }
  // The first frame runs Start and 300 more frames of 1/60 s make the five seconds, so this 301st
  // step is the first that may show the menu.
  Step();
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace

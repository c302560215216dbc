// The menu scene through real presses: the screens, the one-second lock,
// the strict game choice, the fades, the clock wrap and the route to a game.
#include "shell/menu_button_picture.h"
#include "shell/menu_choose_game_btn.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

class ShellMenu : public ShellTest {
 protected:
  // Logged in from the store, so the menu opens on the main menu.
  void OpenLoggedIn() {
    StoreAccount("S1|Amy");
    OpenMenu();
    ASSERT_EQ(MenuState(), State::Menu);
  }
  static std::vector<MenuChooseGameBtn*> Buttons(const std::string& grid) {
    std::vector<MenuChooseGameBtn*> out;
    ds::Object* g = ds::World::Get().Find("Canvas")->FindChild(grid);
    for (const auto& ch : g->children())
      if (auto* b = ch->GetComponent<MenuChooseGameBtn>()) out.push_back(b);
    return out;
  }
  static int Children(const std::string& grid) { return ds::World::Get().Find("Canvas")->FindChild(grid)->childCount(); }
};

TEST_F(ShellMenu, BuildsTheRoutineAndGameKindButtonsFromTheTemplates) {
  OpenLoggedIn();
  ClickText("開始遊戲");  // the pictures are put in when the buttons first show
  const auto routines = Buttons("Game/Grid");
  ASSERT_EQ(routines.size(), 9u);
  EXPECT_EQ(Children("Game/Grid"), 10);  // and the back button, last
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(routines[static_cast<size_t>(i)]->chpater, i + 1);
    EXPECT_EQ(routines[static_cast<size_t>(i)]->nameTxt->text, MenuController::gameTitleName[static_cast<size_t>(i)]);
    const auto* pic = routines[static_cast<size_t>(i)]->GetComponent<MenuButtonPicture>()->image.Get();
    ASSERT_TRUE(pic && pic->sprite);
    EXPECT_EQ(pic->sprite->path, "pictures/menu/r" + std::to_string(i + 1) + ".png");
  }
  const auto kinds = Buttons("GameSub/Grid");
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(Children("GameSub/Grid"), 3);
  EXPECT_EQ(kinds[0]->noOfGame, 0);
  EXPECT_EQ(kinds[0]->nameTxt->text, "步驟你要知");
  EXPECT_EQ(kinds[1]->noOfGame, 1);
  EXPECT_EQ(Menu()->MiniGameButton(), kinds[1]);
  EXPECT_EQ(MenuController::gameName[7], "唔該有落");
}

TEST_F(ShellMenu, OpensOnLoginWhenLoggedOutAndHidesTheUserBar) {
  OpenMenu();
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_TRUE(Shown("Login"));
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_FALSE(Shown("TopBar"));
  EXPECT_EQ(Alpha("Login"), 1.0f);
}

TEST_F(ShellMenu, ShowsTheUserBarWithNameAndNumberOffTheLoginScreen) {
  OpenLoggedIn();
  EXPECT_TRUE(Shown("TopBar"));
  EXPECT_EQ(TextOf("TopBar/NameTxt"), "用戶: Amy");
  EXPECT_EQ(TextOf("TopBar/IdTxt"), "學生編號: S1");
}

TEST_F(ShellMenu, EveryPressInTheFirstSecondIsIgnored) {
  StoreAccount("S1|Amy");
  LoadMain();
  Step(3);  // the opening fade makes the start button hittable
  ClickText("開始遊戲");
  Step(40);
  EXPECT_EQ(MenuState(), State::Menu);
  Step(20);
  ClickText("開始遊戲");
  EXPECT_EQ(MenuState(), State::Game);
}

TEST_F(ShellMenu, ASecondPressWithinOneSecondOfAChangeDoesNothing) {
  OpenLoggedIn();
  ClickText("開始遊戲");
  ASSERT_EQ(MenuState(), State::Game);
  Step(20);
  ClickText("坐小巴");  // the routine screen is fading in, but locked
  EXPECT_EQ(MenuState(), State::Game);
  EXPECT_EQ(Context()->chapter, 0);
  Step(40);
  ClickText("坐小巴");
  EXPECT_EQ(MenuState(), State::GameSub);
  EXPECT_EQ(Context()->chapter, 8);
}

// dt 0.25 s is exact in binary, so the clock meets the lock exactly.
TEST_F(ShellMenu, AtTheExactEndOfTheLockScreenChangesPassButGameChoicesNeedMore) {
  StoreAccount("S1|Amy");
  LoadMain();
  Step(8, 0.25);
  Menu()->ChangeMenuState(static_cast<int>(State::Game));
  const float lockEnd = Menu()->WaitTime();
  while (Menu()->GameTime() < lockEnd) Step(1, 0.25);
  ASSERT_EQ(Menu()->GameTime(), lockEnd);
  Menu()->ChangeGame(3);  // needs gameTime > waitTime
  EXPECT_EQ(MenuState(), State::Game);
  EXPECT_EQ(Context()->chapter, 0);
  Menu()->Back();  // gameTime == waitTime is enough here
  EXPECT_EQ(MenuState(), State::Menu);
  Menu()->ChangeMenuState(static_cast<int>(State::Game));
  EXPECT_EQ(MenuState(), State::Menu);  // locked again
  Step(4, 0.25);
  Menu()->ChangeMenuState(static_cast<int>(State::Game));
  Step(5, 0.25);  // past the lock
  Menu()->ChangeGame(3);
  EXPECT_EQ(MenuState(), State::GameSub);
  EXPECT_EQ(Context()->chapter, 3);
  EXPECT_EQ(Menu()->MiniGameButton()->nameTxt->text, "穿對鞋子了嗎");
}

TEST_F(ShellMenu, AStateOutOfRangeKeepsTheScreenButFadesAndTakesTheLock) {
  OpenLoggedIn();
  const float before = Menu()->WaitTime();
  Menu()->ChangeMenuState(7);
  EXPECT_EQ(MenuState(), State::Menu);
  EXPECT_GT(Menu()->WaitTime(), before);
  EXPECT_EQ(Menu()->WaitTime(), Menu()->GameTime() + 1);
  Step();
  Menu()->ChangeMenuState(static_cast<int>(State::Game));
  EXPECT_EQ(MenuState(), State::Menu);
}

TEST_F(ShellMenu, BackOnTheLoginScreenChangesNothingVisibleAndLocks) {
  OpenMenu();
  ASSERT_EQ(MenuState(), State::Login);
  Menu()->Back();
  Step(2);
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_TRUE(Shown("Login"));
  EXPECT_EQ(Alpha("Login"), 1.0f);
  for (const char* s : {"Menu", "Game", "GameSub", "GameLevel", "TopBar"}) EXPECT_FALSE(Shown(s)) << s;
  ClickText("訪客登入");  // refused: the lock holds
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_FALSE(Login()->isGuest);  // nor the account: state and screen agree
  Step(60);
  ClickText("訪客登入");
  EXPECT_EQ(MenuState(), State::Menu);
}

// Buttons that change both the account and the screen do neither inside the
// lock, and both once it is over.
TEST_F(ShellMenu, AccountButtonsInsideTheLockChangeNeitherAccountNorScreen) {
  struct Case {
    const char* name;
    const char* account;  // stored before the menu opens
    State from;
    const char* button;
    State to;
  };
  for (const Case& c : {Case{"logout", "S1|Amy", State::Menu, "登出", State::Login},
                        Case{"guest", "", State::Login, "訪客登入", State::Menu}}) {
    SCOPED_TRACE(c.name);
    StoreAccount(c.account);
    Restart();
    Step(70);
    ASSERT_EQ(MenuState(), c.from);
    const bool wasLogin = Login()->isLogin;
    Menu()->ChangeMenuState(static_cast<int>(c.from));  // the same screen, and the lock
    Step(10);
    ClickText(c.button);
    Step(5);
    EXPECT_EQ(MenuState(), c.from);
    EXPECT_EQ(Login()->isLogin, wasLogin);
    EXPECT_FALSE(Login()->isGuest);
    EXPECT_EQ(ds::Settings::GetString(LoginController::kAccountKey), c.account);
    Step(60);
    ClickText(c.button);
    EXPECT_EQ(MenuState(), c.to);
    EXPECT_EQ(Login()->isLogin, false);
    EXPECT_EQ(Login()->isGuest, c.to == State::Menu);
  }
}

// While a screen fades out, the pointer passes through it (and Enter is not
// its): nowhere on it is a hit, so a tap lands on the screen being shown.
TEST_F(ShellMenu, AScreenFadingOutTakesNoPointerEvents) {
  OpenMenu();
  ds::Object* login = ds::World::Get().Find("Canvas")->FindChild("Login");
  ds::Object* guest = login->FindChild("GuestBtn");
  ds::Vector2 at;
  ASSERT_TRUE(ds::ui::ScreenCentre(guest, at));
  ASSERT_EQ(ds::EventSystem::Get().Raycast(at), guest);
  ClickText("訪客登入");
  ASSERT_EQ(MenuState(), State::Menu);
  int fadingFrames = 0;
  for (; Shown("Login") && fadingFrames < 120; ++fadingFrames) {
    ds::Object* hit = ds::EventSystem::Get().Raycast(at);
    for (ds::Object* o = hit; o; o = o->parent()) ASSERT_NE(o, login) << "frame " << fadingFrames;
    Step();
  }
  EXPECT_GT(fadingFrames, 30);
  // Shown again, it takes presses again.
  Step(60);
  ClickText("登出");
  ASSERT_EQ(MenuState(), State::Login);
  EXPECT_EQ(ds::EventSystem::Get().Raycast(at), guest);
}

TEST_F(ShellMenu, FadesTakeAboutTwoThirdsOfASecondAndHideTheOldScreenAFrameAfterZero) {
  OpenLoggedIn();
  ClickText("開始遊戲");  // the change happens in the release frame
  EXPECT_TRUE(Shown("Game"));
  EXPECT_NEAR(Alpha("Game"), 1.2f / 60, 1e-6);
  EXPECT_NEAR(Alpha("Menu"), 1 - 1.2f / 60, 1e-6);
  int frames = 1;
  while (Alpha("Game") < 1) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 41);  // 1.2/60 a frame until it passes 0.8: 0.68 s
  EXPECT_EQ(Alpha("Menu"), 0.0f);
  EXPECT_TRUE(Shown("Menu"));
  Step();
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_FALSE(Shown("Login"));  // already hidden screens stay alone
}

TEST_F(ShellMenu, AfterTheClockWrapsLocksKeepTheirRestAndButtonsKeepWorking) {
  StoreAccount("S1|Amy");
  LoadMain();
  // Half seconds are exact, so the clock lands on 9998.5.
  while (Menu()->GameTime() < 9998.5f) Step(1, 0.5);
  ASSERT_EQ(Menu()->GameTime(), 9998.5f);
  Menu()->ChangeMenuState(static_cast<int>(State::Game));
  ASSERT_EQ(MenuState(), State::Game);
  Step(1, 0.5);  // 9999: at the wrap
  EXPECT_EQ(Menu()->GameTime(), 9999.0f);
  Step(1, 0.5);  // restarts at 0 with half a second of lock left
  EXPECT_EQ(Menu()->GameTime(), 0.0f);
  EXPECT_EQ(Menu()->WaitTime(), 0.5f);
  Menu()->Back();
  EXPECT_EQ(MenuState(), State::Game);
  Step(1, 0.5);
  Menu()->Back();
  EXPECT_EQ(MenuState(), State::Menu);
  Step(2, 0.5);
  ClickText("開始遊戲");
  EXPECT_EQ(MenuState(), State::Game);
}

TEST_F(ShellMenu, AnExpiredLockStaysExpiredAcrossTheWrap) {
  OpenLoggedIn();
  while (Menu()->GameTime() < 9999) Step(1, 1);
  Step(1, 1);
  ASSERT_EQ(Menu()->GameTime(), 0.0f);
  EXPECT_LT(Menu()->WaitTime(), 0.0f);
  Step(1, 1.0 / 60);
  ClickText("開始遊戲");
  EXPECT_EQ(MenuState(), State::Game);
}

TEST_F(ShellMenu, ThePressedRoutesStartTheChosenGameWithItsDifficulty) {
  struct Route {
    const char* routine;
    const char* kind;
    const char* level;
    int chapter, gameID;
    bool easy;
    const char* id;
    const char* scene;
  };
  const Route routes[] = {
      {"坐小巴", "唔該有落", "困難", 8, 1, false, "G16", "Get Off Game"},
      {"男生小便", "步驟你要知", "容易", 4, 0, true, "G04", "AllSortingGame"},
      {"去快餐店點餐", "我會點餐", "容易", 9, 1, true, "/", "OrderGame"},
  };
  OpenLoggedIn();
  for (const auto& r : routes) {
    SCOPED_TRACE(r.routine);
    ds::Debug::ClearLines();
    ClickText("開始遊戲");
    Step(60);
    ClickText(r.routine);
    Step(60);
    ClickText(r.kind);
    Step(60);
    ClickText(r.level);
    EXPECT_EQ(Context()->chapter, r.chapter);
    EXPECT_EQ(Context()->gameID, r.gameID);
    EXPECT_EQ(Context()->isEasy, r.easy);
    EXPECT_EQ(MenuController::gameRealid[static_cast<size_t>(Context()->realid)], r.id);
    EXPECT_TRUE(ds::Debug::Contains(r.id));
    EXPECT_EQ(CountLog(std::string("Scene '") + r.scene + "' is not in the scene list"), 1);
    EXPECT_TRUE(Context()->isGame);
    // Back from the game: the menu opens on the routine's game kinds.
    ds::Debug::ClearLines();
    SceneHelper::Back2Menu();
    Step();
    Step();
    EXPECT_EQ(MenuState(), State::GameSub);
    EXPECT_FALSE(Context()->isGame);
    EXPECT_TRUE(ds::Debug::Contains("GameSub"));
    EXPECT_EQ(Menu()->MiniGameButton()->nameTxt->text,
              MenuController::gameName[static_cast<size_t>(r.chapter - 1)]);
    Step(60);
    ClickText("主頁");
    Step(60);
  }
}

TEST_F(ShellMenu, TheBackButtonsWalkBackThroughTheScreens) {
  OpenLoggedIn();
  ClickText("開始遊戲");
  Step(60);
  ClickText("綁鞋帶");
  Step(60);
  ClickText("穿對鞋子了嗎");
  Step(60);
  ASSERT_EQ(MenuState(), State::GameLevel);
  for (State want : {State::GameSub, State::Game, State::Menu}) {
    ClickText("返回");
    EXPECT_EQ(MenuState(), want);
    Step(60);
  }
}

TEST_F(ShellMenu, AGuestEnteringTheMenuFromElsewhereLandsOnLogin) {
  OpenMenu();
  ClickText("訪客登入");
  ASSERT_EQ(MenuState(), State::Menu);
  ds::SceneManager::LoadScene("Main");  // as on return from the picture book
  Step(2);
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_TRUE(Login()->isGuest);
}

TEST_F(ShellMenu, ChooseCatShowsOneCategoryOfThePicker) {
  OpenLoggedIn();
  ds::Object* root = ds::World::Get().Find("Canvas");
  ds::Object* top = ds::World::Get().Create("Cats", root);
  ds::Object* sub = ds::World::Get().Create("SubCats", root);
  sub->SetActive(false);
  for (int i = 0; i < 3; ++i) ds::World::Get().Create("Cat" + std::to_string(i), sub);
  Menu()->selectionUIParent = top;
  Menu()->subSelectionUIParent = sub;
  Menu()->ChooseCat(1);
  EXPECT_FALSE(top->activeSelf());
  EXPECT_TRUE(sub->activeSelf());
  EXPECT_FALSE(sub->GetChild(0)->activeSelf());
  EXPECT_TRUE(sub->GetChild(1)->activeSelf());
  EXPECT_FALSE(sub->GetChild(2)->activeSelf());
  Menu()->subSelectionUIParent = nullptr;
  Menu()->ChooseCat(0);  // an unauthored picker is skipped
}

TEST_F(ShellMenu, ThePictureBookButtonAsksForTheBookScene) {
  OpenLoggedIn();
  ClickText("互動圖書");
  EXPECT_EQ(CountLog("Scene 'AR' is not in the scene list"), 1);
  EXPECT_EQ(MenuState(), State::Menu);
}

}  // namespace

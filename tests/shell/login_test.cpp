// Login through the menu's form: the real school server for accounts, a
// scripted one for the replies a real server should never send.
#include "platform/ui/button.h"
#include "tests/shell/school_server.h"
#include "tests/shell/scripted_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

// The tests work the form as a user would and then compare four views of the result: the login
// controller's fields, the menu state, the stored account and the debug log.
class ShellLogin : public ShellTest {
 protected:
  // Press the login button and wait for the reply to be handled.
  void PressLogin() {
    ClickText("登入");
    // This also holds at once when the press sent no request. A failed ASSERT here leaves only
    // this helper, so the calling test goes on to its own checks.
    ASSERT_TRUE(StepUntil([] { return !Login()->RequestUnderWay(); }));
    // One more frame after the reply, so that the screen has a chance to follow the controller
    // before labels and menu state are read.
    Step();
  }
  // The fallback tells a key that was never written from one holding an empty string: a refused
  // login leaves "<absent>", a logout leaves "".
  std::string Stored() const { return ds::Settings::GetString(LoginController::kAccountKey, "<absent>"); }
  // Reads what the field holds, not what it draws; the password's label shows only dots. The field
  // must exist, as nothing here checks for null.
  static std::string FieldText(const std::string& name) {
    return ds::Find("Canvas/Login/" + name)->GetComponent<ds::InputField>()->text;
  }
};

TEST_F(ShellLogin, TheTypedFormLogsInWithTheSchoolAccount) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.AddStudent("amy", "S1", "Amy", "secret pass"));
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  OpenMenu();
  ClickText("訪客登入");  // a guest first, who then goes back to log in
  Step(60);
  ASSERT_TRUE(Login()->isGuest);
  Menu()->Back();
  Step(60);
  ASSERT_EQ(MenuState(), State::Login);
  FillLogin("amy", "secret pass");
  // One dot for each of the 11 characters of "secret pass", the space included.
  EXPECT_EQ(TextOf("Login/PassWord/Text"), "•••••••••••");
  // Frames at device pace (1/60 s each while the request is out), from the
  // frame that takes the press to the one that changes the screen.
  ds::Object* button = ds::ui::TopmostHittableWithLabel("登入");
  ASSERT_NE(button, nullptr);
  ds::Vector2 at;
  ds::ui::ScreenCentre(button, at);
  // The press is made by hand because PressLogin would wait for the reply itself and leave no
  // frames to count.
  ds::ui::PointerDown(at);
  Step();
  ds::ui::PointerUp(at);
  const auto started = std::chrono::steady_clock::now();
  int frames = 0;
  // The bound of 1200 frames is 20 s at 1/60 s each. The loop may also end by running out, so the
  // state is asserted after it. The time is printed and held to no limit.
  while (MenuState() != State::Menu && frames < 1200) {
    Step();
    ++frames;
  }
  ASSERT_EQ(MenuState(), State::Menu);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ measured ] login round trip: " << frames << " frames, " << ms << " ms\n";
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_FALSE(Login()->isGuest);
  EXPECT_EQ(Login()->student_id, "S1");
  EXPECT_EQ(Login()->name, "Amy");
  EXPECT_EQ(Login()->warming, "");
  EXPECT_EQ(Stored(), "S1|Amy");
  EXPECT_EQ(FieldText("UserName"), "");
  EXPECT_EQ(FieldText("PassWord"), "");
  EXPECT_TRUE(ds::Debug::Contains("S1|Amy"));
  // The server's reply may be logged, but the typed password must not appear in any line.
  for (const auto& l : ds::Debug::Lines()) EXPECT_EQ(l.find("secret pass"), std::string::npos) << l;
  Step(2);
  EXPECT_EQ(TextOf("TopBar/NameTxt"), "用戶: Amy");
  EXPECT_EQ(TextOf("TopBar/IdTxt"), "學生編號: S1");
}

TEST_F(ShellLogin, WrongNameOrPasswordShowsTheMessageAndAllowsAnotherTry) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.AddStudent("amy", "S1", "Amy", "right"));
  ASSERT_TRUE(server.Start());
  UseServer(server.Base());
  OpenMenu();
  FillLogin("amy", "wrong");
  PressLogin();
  EXPECT_EQ(Login()->warming, "登入登入名稱或密碼錯誤");
  EXPECT_EQ(TextOf("Login/Warning"), "登入登入名稱或密碼錯誤");
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(FieldText("UserName"), "amy");  // kept for the next try
  EXPECT_EQ(Stored(), "<absent>");
  // Only the password is typed again: the name was kept, and a second login that works shows the
  // refusal left the form usable.
  ds::Find("Canvas/Login/PassWord")->GetComponent<ds::InputField>()->SetText("right");
  Step();
  PressLogin();
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_EQ(Stored(), "S1|Amy");
}

// One scripted reply and what must come of it. Accepted rows leave message empty; refused rows
// leave id and name empty, which is also what the controller must then hold.
struct ReplyCase {
  const char* what;
  int status;
  std::string body;
  bool accepted;
  const char* message;  // when refused
  const char* id;
  const char* name;
};

TEST_F(ShellLogin, RepliesAreJudgedAsAWholeAndOnlyA2xxWithANumberLogsIn) {
  // Only the exact bodies "A" and "C" count as a refusal by the server; "a", " A" and "C\n" are
  // invalid replies instead. The status outweighs the body: "S1|Amy" with 404 is still a
  // connection failure. With "S1|Amy|x" the third part is dropped from the name.
  const ReplyCase cases[] = {
      {"extra parts", 200, "S1|Amy|x", true, "", "S1", "Amy"},
      {"empty name", 200, "S1|", true, "", "S1", ""},
      {"refused A", 200, "A", false, "登入登入名稱或密碼錯誤", "", ""},
      {"refused C", 200, "C", false, "登入登入名稱或密碼錯誤", "", ""},
      {"lower case", 200, "a", false, "伺服器回覆無效", "", ""},
      {"leading space", 200, " A", false, "伺服器回覆無效", "", ""},
      {"line break", 200, "C\n", false, "伺服器回覆無效", "", ""},
      {"empty number", 200, "|Amy", false, "伺服器回覆無效", "", ""},
      {"comma in number", 200, "S,1|Amy", false, "伺服器回覆無效", "", ""},
      {"line in number", 200, "S\n1|Amy", false, "伺服器回覆無效", "", ""},
      {"error page", 500, "<html><body>Fatal error | line 3</body></html>", false, "未能連接伺服器，請稍後再試", "", ""},
      {"not found", 404, "S1|Amy", false, "未能連接伺服器，請稍後再試", "", ""},
      {"huge page", 200, "S1|" + std::string(5000, 'x'), false, "伺服器回覆無效", "", ""},
  };
  ScriptedServer server;
  UseServer(server.Base());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with a restart, so that a message or student number from the case before
    // cannot satisfy its checks.
    Restart();
    Step(70);
    server.SetLogin({c.status, c.body, 0});
    FillLogin("amy", "pw");
    PressLogin();
    EXPECT_EQ(Login()->isLogin, c.accepted);
    EXPECT_FALSE(Login()->isGuest);
    if (c.accepted) {
      EXPECT_EQ(Login()->warming, "");
      EXPECT_EQ(Login()->student_id, c.id);
      EXPECT_EQ(Login()->name, c.name);
      EXPECT_EQ(Stored(), c.body);  // exactly as received
      EXPECT_EQ(MenuState(), State::Menu);
      // Without this the next restart would log in from the stored account and never show the
      // form. The key is deleted, not emptied, because refused cases expect "<absent>".
      ds::Settings::DeleteKey(LoginController::kAccountKey);
    } else {
      EXPECT_EQ(Login()->warming, c.message);
      EXPECT_EQ(Stored(), "<absent>");
      EXPECT_EQ(MenuState(), State::Login);
      EXPECT_EQ(FieldText("UserName"), "amy");
      EXPECT_EQ(Login()->student_id, "");
    }
  }
  // Replies reach the log on one line each, cut short when long.
  for (const auto& l : ds::Debug::Lines()) {
    EXPECT_EQ(l.find('\n'), std::string::npos);
    // The huge page's body alone is 5003 characters, so this fails if it is logged whole.
    EXPECT_LT(l.size(), 400u);
  }
  // The reply "C\n" must appear with its line break written out as the four characters \x0a.
  EXPECT_TRUE(ds::Debug::Contains("C\\x0a"));
}

TEST_F(ShellLogin, NoServerKeepsTheUserOnTheLoginScreen) {
  OpenMenu();  // the fixture's address has no server
  FillLogin("amy", "pw");
  PressLogin();
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(Login()->warming, "未能連接伺服器，請稍後再試");
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_EQ(Stored(), "<absent>");
  EXPECT_TRUE(ds::Debug::Contains("Login failed: "));
}

TEST_F(ShellLogin, AnEmptyNameOrPasswordSendsNothing) {
  ScriptedServer server;
  UseServer(server.Base());
  OpenMenu();
  for (auto [user, pw] : {std::pair{"", "pw"}, std::pair{"amy", ""}, std::pair{"", ""}}) {
    ds::Find("Canvas/Login/UserName")->GetComponent<ds::InputField>()->SetText(user);
    // The rounds share one screen without a restart, so both fields are set each time, even to
    // empty, to overwrite the last round's text.
    ds::Find("Canvas/Login/PassWord")->GetComponent<ds::InputField>()->SetText(pw);
    Step();
    ClickText("登入");
    EXPECT_EQ(ds::Http::InFlight(), 0);
    EXPECT_EQ(Login()->warming, "登入必須填寫登入名稱及密碼");
    EXPECT_FALSE(Login()->isLogin);
  }
  Step(10);
  // The count of requests in flight was read right after each press; after ten more frames the
  // server's own list shows that none went out late either.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ShellLogin, PressesWhileARequestIsUnderWaySendNoSecondOne) {
  ScriptedServer server;
  server.SetLogin({200, "S1|Amy", 300});
  UseServer(server.Base());
  OpenMenu();
  FillLogin("amy", "pw");
  ClickText("登入");
  // The flag is already true before the answer, so it cannot prove by itself that a login
  // succeeded; RequestUnderWay or the menu state must be checked too.
  ASSERT_TRUE(Login()->isLogin);  // also while under way
  Click("Canvas/Login/LoginBtn");
  Type("Canvas/Login/PassWord", "\n");  // Enter presses the login button too
  ds::ui::KeyDown("Return");
  Step();
  ds::ui::KeyUp("Return");
  ASSERT_TRUE(StepUntil([] { return MenuState() == State::Menu; }));
  // Three further tries, a click, a line break typed into the field and the Return key, must leave
  // the first request as the only one.
  EXPECT_EQ(server.Requests("/Testing/Login2.php").size(), 1u);
}

// The child sees that the login is under way, on the button itself, and the
// button is dead until the answer; a refusal gives it back.
TEST_F(ShellLogin, TheLoginButtonShowsALoginUnderWayAndIsDeadUntilTheAnswer) {
  ScriptedServer server;
  // A refusal keeps the login screen up, so the button can be seen coming back to life.
  server.SetLogin({200, "C", 300});
  UseServer(server.Base());
  OpenMenu();
  ds::Object* btn = ds::Find("Canvas/Login/LoginBtn");
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(TextOf("Login/LoginBtn/Label"), "登入");
  FillLogin("amy", "pw");
  ClickText("登入");
  ASSERT_TRUE(Login()->RequestUnderWay());
  EXPECT_EQ(TextOf("Login/LoginBtn/Label"), "登入中…");
  EXPECT_FALSE(btn->GetComponent<ds::Button>()->IsInteractable());
  EXPECT_LT(btn->GetComponent<ds::CanvasGroup>()->alpha, 1.0f);
  ASSERT_TRUE(StepUntil([] { return !Login()->RequestUnderWay(); }));
  Step();
  EXPECT_EQ(TextOf("Login/LoginBtn/Label"), "登入");
  EXPECT_TRUE(btn->GetComponent<ds::Button>()->IsInteractable());
  EXPECT_EQ(btn->GetComponent<ds::CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(TextOf("Login/Warning"), LoginController::kMessageRefused);
}

TEST_F(ShellLogin, AReplyAfterLogoutIsIgnored) {
  ScriptedServer server;
  server.SetLogin({200, "S1|Amy", 400});
  UseServer(server.Base());
  OpenMenu();
  FillLogin("amy", "pw");
  ClickText("登入");
  ASSERT_TRUE(Login()->RequestUnderWay());
  Menu()->Logout();
  EXPECT_FALSE(Login()->isLogin);
  // Without this wait the test could pass merely because the reply had not come yet. The frames
  // after it give the client time to handle the reply wrongly.
  ASSERT_TRUE(server.WaitAnswered(1)) << "the late reply was sent";
  Step(60);
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(Login()->student_id, "");
  // Logout writes an empty entry even though no account had been stored, and the late reply must
  // not fill it.
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_FALSE(ds::Debug::Contains("S1|Amy"));
  // A fresh login works as usual.
  server.SetLogin({200, "S2|Ben", 0});
  // The form is not filled again: the name and password typed before the logout are still there,
  // as empty ones would send nothing.
  PressLogin();
  EXPECT_EQ(Login()->student_id, "S2");
  EXPECT_EQ(Stored(), "S2|Ben");
}

TEST_F(ShellLogin, AReplyInsideTheScreenLockStillReachesTheMainMenu) {
  ScriptedServer server;
  server.SetLogin({200, "S1|Amy", 0});
  UseServer(server.Base());
  LoadMain();
  Step(2);  // the opening change holds the lock for a second
  ds::Find("Canvas/Login/UserName")->GetComponent<ds::InputField>()->SetText("amy");
  ds::Find("Canvas/Login/PassWord")->GetComponent<ds::InputField>()->SetText("pw");
  Step();
  Menu()->Login();
  ASSERT_TRUE(StepUntil([] { return !Login()->RequestUnderWay(); }));
  // Proves the reply was handled while the lock still held; otherwise the test would pass without
  // trying the case it is for.
  ASSERT_LT(Menu()->GameTime(), Menu()->WaitTime());
  EXPECT_TRUE(Login()->isLogin);
  ASSERT_TRUE(StepUntil([] { return MenuState() == State::Menu; }, 3));
  // The menu must follow as soon as the lock of one second ends, with a tenth of a second to
  // spare.
  EXPECT_LE(Menu()->GameTime(), 1.1f);
}

TEST_F(ShellLogin, AStoredAccountLogsInAtStartWithoutARequest) {
  ScriptedServer server;
  UseServer(server.Base());
  StoreAccount("S1|Amy");
  LoadMain();
  // Checked before any frame is stepped: the account is taken up while the scene loads.
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_FALSE(Login()->isGuest);
  EXPECT_EQ(Login()->student_id, "S1");
  EXPECT_EQ(Login()->name, "Amy");
  Step(70);
  EXPECT_EQ(MenuState(), State::Menu);
  EXPECT_EQ(ds::Http::InFlight(), 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ShellLogin, AStoredEntryThatIsEmptyOrBrokenLogsNobodyIn) {
  // In turn: nothing stored, no separator, an empty number and a comma in the number. The last two
  // are refused in a server's reply as well.
  for (const char* entry : {"", "S1Amy", "|Amy", "S,1|Amy"}) {
    SCOPED_TRACE(entry);
    StoreAccount(entry);
    Restart();
    Step(70);
    EXPECT_FALSE(Login()->isLogin);
    EXPECT_EQ(MenuState(), State::Login);
    EXPECT_EQ(Stored(), "");  // a broken one is cleared
  }
}

TEST_F(ShellLogin, LogoutThenRestartAsksForTheLoginAgain) {
  StoreAccount("S1|Amy");
  OpenMenu();
  ClickText("登出");
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(Login()->student_id, "S1");  // kept until the next login
  EXPECT_EQ(Stored(), "");
  Restart();
  Step(70);
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(MenuState(), State::Login);
}

TEST_F(ShellLogin, AGuestWhoLogsOutIsLoggedOutAndNoGuest) {
  OpenMenu();
  ClickText("訪客登入");
  EXPECT_TRUE(Login()->isGuest);
  // A guest is marked by isGuest alone and reaches the menu with isLogin false, so the two flags
  // must not be taken for one another.
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(Login()->student_id, "--");
  EXPECT_EQ(Login()->name, "訪客");
  EXPECT_EQ(MenuState(), State::Menu);
  Step(60);
  ClickText("登出");
  EXPECT_FALSE(Login()->isGuest);
  EXPECT_FALSE(Login()->isLogin);
  EXPECT_EQ(MenuState(), State::Login);
  EXPECT_EQ(Stored(), "");
}

}  // namespace

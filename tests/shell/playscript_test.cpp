// The shell's playscripts, run in process against the demo server, at
// device pace while a request is out.
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/backend/headless/runner.h"
#include "support/network_frames.h"
#include "tests/shell/school_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

class ShellPlayscripts : public ShellTest {};

// Runs tests/playscripts/NAME from the splash against the demo server.
class ShellScript : public ShellPlayscripts {
 protected:
  void Run(const std::string& name) {
    server = std::make_unique<SchoolServer>(dir);
    ASSERT_TRUE(server->Start(0, "demo"));
    UseServer(server->Base());
    const std::string file = DS_SOURCE_DIR "/tests/playscripts/" + name;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const auto script = ds::Playscript::Parse(file, text.str(), errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(ds::SceneManager::LoadNow("Opening"));
    std::ostringstream out;
    ds::Runner runner(out);
    dstest::FramesTakeRealTimeWhileTheNetworkWorks(runner);
    EXPECT_EQ(runner.Run(script), 0) << out.str();
  }
  void TearDown() override {
    server.reset();
    ShellPlayscripts::TearDown();
  }
  std::unique_ptr<SchoolServer> server;
};

TEST_F(ShellScript, LoginToGame) { Run("shell_login_to_game.play"); }

// What the screen shows after 登出 inside the lock is also what is stored:
// still logged in, so the next games are uploaded.
TEST_F(ShellScript, LogoutInsideTheLockKeepsTheAccountTheScreenShows) {
  Run("shell_logout_in_lock.play");
  ASSERT_NE(Login(), nullptr);
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_FALSE(Login()->isGuest);
  EXPECT_EQ(ds::Settings::GetString(LoginController::kAccountKey), "D0001|示範學生");
  EXPECT_EQ(MenuState(), State::Menu);
}

TEST_F(ShellScript, ATapOnTheFadingLoginScreenDoesNotMakeAGuest) {
  Run("shell_fading_login_tap.play");
  ASSERT_NE(Login(), nullptr);
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_FALSE(Login()->isGuest);
  EXPECT_EQ(Login()->student_id, "D0001");
}

}  // namespace

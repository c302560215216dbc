// The shell's playscripts, run in process against the demo server, at
// device pace while a request is out.
#include <fstream>
#include <sstream>

#include "platform/backend/headless/runner.h"
#include "support/network_frames.h"
#include "tests/shell/school_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

class ShellPlayscripts : public ShellTest {};

TEST_F(ShellPlayscripts, LoginToGame) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start(0, "demo"));
  UseServer(server.Base());
  const std::string file = DS_SOURCE_DIR "/tests/playscripts/shell_login_to_game.play";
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

}  // namespace

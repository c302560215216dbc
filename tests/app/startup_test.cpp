// The real executable's start-up: what it deals and what it leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

class AppStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ds-startup-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::ofstream(dir + "/idle.play") << "frames 2\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One headless run with a fresh log file and data folder; returns the log.
  std::string Run(const std::string& name) {
    const std::string log = dir + "/" + name + ".log";
    dstest::ChildProcess app;
    EXPECT_TRUE(app.Start({DS_APP_EXE, "--headless", "--script", dir + "/idle.play", "--content",
                           DS_SOURCE_DIR "/content", "--data-dir", dir + "/" + name + "/data", "--log", log,
                           "--server", "http://127.0.0.1:9"},
                          dir));
    EXPECT_EQ(app.Wait(), 0) << app.Out() << app.Err();
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
  static std::string SeedLine(const std::string& log) {
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("Random: seed ", 0) == 0) return l;
    return "";
  }

  std::string dir;
};

// Unseeded, every launch dealt the same rotations (a routine's first game
// came already in order); the seed is logged so a run can be replayed.
TEST_F(AppStartup, EveryLaunchSeedsTheRandomGeneratorAfresh) {
  const std::string first = SeedLine(Run("a"));
  const std::string second = SeedLine(Run("b"));
  ASSERT_FALSE(first.empty()) << "no seed logged";
  EXPECT_NE(first, second);
}

// The log names pupils and the data folder holds their logins and records.
TEST_F(AppStartup, TheLogFileAndTheDataFolderItMakesArePrivate) {
  Run("a");
  EXPECT_EQ(Mode(dir + "/a.log"), 0600u);
  EXPECT_EQ(Mode(dir + "/a/data"), 0700u);
  EXPECT_EQ(Mode(dir + "/a"), 0700u);  // a missing parent is made private too
}

// Without --data-dir the folder comes from SDL, opened for that alone; with
// it a headless run opens no SDL at all.
TEST_F(AppStartup, SdlIsOpenedForTheDataFolderOnlyWhenNoneIsGiven) {
  const std::string xdg = dir + "/xdg";
  struct Case {
    bool given;
    std::string folder;
  };
  for (const Case& c : {Case{false, xdg + "/dailysteps"}, Case{true, dir + "/given"}}) {
    SCOPED_TRACE(c.given ? "--data-dir" : "no --data-dir");
    std::vector<std::string> args{DS_APP_EXE, "--headless", "--script", dir + "/idle.play", "--content",
                                  DS_SOURCE_DIR "/content", "--server", "http://127.0.0.1:9"};
    if (c.given) args.insert(args.end(), {"--data-dir", c.folder});
    dstest::ChildProcess app;
    // The dynamic linker names every library it opens.
    ASSERT_TRUE(app.Start(args, dir, "", {"XDG_DATA_HOME=" + xdg, "HOME=" + dir + "/home", "LD_DEBUG=files"}));
    ASSERT_EQ(app.Wait(), 0) << app.Out();
    EXPECT_EQ(app.Err().find("libSDL2-2.0.so") != std::string::npos, !c.given);
    EXPECT_EQ(Mode(c.folder), 0700u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/home"));
  }
}

// What run-with-server calls after the run, with the server's stored lines.
TEST_F(AppStartup, CheckRecordsHoldsTheScriptsExpectationsAgainstTheStoredLines) {
  std::ofstream(dir + "/game.play") << "frames 2\nexpect-records 1\nexpect-record G01,S1,0,7,[0-9.]+,0:0:T\n";
  std::ofstream(dir + "/good.txt") << "G01,S1,0,7,3.5,0:0:T\n";
  std::ofstream(dir + "/bad.txt") << "G01,S1,0,6,3.5,0:0:T\nG02,S1,0,1,2,\n";
  struct Case {
    const char* records;
    int rc;
    const char* said;
  };
  const Case cases[] = {
      {"good.txt", 0, "stored records as expected"},
      {"bad.txt", 1, "game.play:3: expect-record G01,S1,0,7,[0-9.]+,0:0:T: no stored record matches it"},
      {"bad.txt", 1, "game.play:2: expect-records 1: the server stored 2"},
      {"missing.txt", 2, ""},
  };
  for (const Case& c : cases) {
    dstest::ChildProcess app;
    ASSERT_TRUE(app.Start({DS_APP_EXE, "--script", dir + "/game.play", "--check-records", dir + "/" + c.records}, dir));
    EXPECT_EQ(app.Wait(), c.rc) << c.records << app.Out() << app.Err();
    EXPECT_NE(app.Out().find(c.said), std::string::npos) << app.Out();
  }
}

// A script's relative screenshot and dump names were written into the
// folder the app ran in (the repository root, from the README's example).
// They go to --shots DIR, by default the build folder's shots/; a name
// with its own folder stays where it says.
TEST_F(AppStartup, AScriptsRelativePicturesGoToTheShotsFolderNotTheCurrentOne) {
  const std::string tag = std::filesystem::path(dir).filename().string();
  const std::filesystem::path byDefault =
      std::filesystem::path(DS_APP_EXE).parent_path().parent_path() / "shots";
  std::ofstream(dir + "/shots.play") << "frames 2\nscreenshot " << tag << ".png\ndump " << tag << ".json\n"
                                     << "dump " << dir << "/own.json\n";
  struct Case {
    const char* what;
    std::vector<std::string> more;
    std::filesystem::path lands;
  };
  const Case cases[] = {
      {"--shots", {"--shots", dir + "/chosen"}, dir + "/chosen"},
      {"the default", {}, byDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{DS_APP_EXE, "--headless", "--script", dir + "/shots.play", "--content",
                                  DS_SOURCE_DIR "/content", "--data-dir", dir + "/data", "--server",
                                  "http://127.0.0.1:9"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    dstest::ChildProcess app;
    ASSERT_TRUE(app.Start(args, dir));
    EXPECT_EQ(app.Wait(), 0) << app.Out() << app.Err();
    EXPECT_TRUE(std::filesystem::exists(c.lands / (tag + ".png")));
    EXPECT_TRUE(std::filesystem::exists(c.lands / (tag + ".json")));
    // The app runs in this test's folder (the repository root).
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_FALSE(std::filesystem::exists(here / (tag + ".png"))) << "written into the folder the app ran in";
    EXPECT_FALSE(std::filesystem::exists(here / (tag + ".json")));
    std::filesystem::remove(here / (tag + ".png"));
    std::filesystem::remove(here / (tag + ".json"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/own.json"));
    std::filesystem::remove(c.lands / (tag + ".png"));
    std::filesystem::remove(c.lands / (tag + ".json"));
    std::filesystem::remove(dir + "/own.json");
  }
}

}  // namespace

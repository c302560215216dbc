// The step-activity playscripts, run from the splash screen against the
// demo account of a real `dailysteps-server demo` on loopback; afterwards the
// server's stored records are read back with `dailysteps-server records`.
// Frames are stepped at the script's fixed rate; while a request is under
// way each frame also lets a millisecond of real time pass, so the server
// can answer within the script's waits.
#include <gtest/gtest.h>

#include "support/network_frames.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backend/headless/runner.h"
#include "platform/net/http.h"
#include "support/child_process.h"
#include "sorting_game_fixture.h"

namespace {

using namespace sorting_test;

class SortingPlayscriptTest : public SortingGameTest {
 protected:
  void SetUp() override {
    SortingGameTest::SetUp();
    db = dataDir + "/school.db";
    server = std::make_unique<dstest::ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "demo", "--db", db, "--port", "0"}, dataDir, "",
                              {"DAILYSTEPS_DEMO_PASSWORD=demo1234"}));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  void TearDown() override {
    ds::Http::Reset();
    server.reset();
    SortingGameTest::TearDown();
  }

  // Runs tests/playscripts/NAME from the splash scene; returns what it printed.
  std::string Play(const std::string& name, int& rc) {
    std::ifstream in(std::string(DS_SOURCE_DIR) + "/tests/playscripts/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const ds::Playscript script = ds::Playscript::Parse(name, text.str(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(ds::SceneManager::LoadNow("Opening"));
    std::ostringstream out;
    ds::Runner runner(out);
    dstest::FramesTakeRealTimeWhileTheNetworkWorks(runner);
    rc = runner.Run(script);
    // A post still under way when the script ends is finished here.
    for (int i = 0; i < 5000 && ds::Http::InFlight() > 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out.str();
  }
  std::vector<std::string> Records() {
    dstest::ChildProcess tool;
    EXPECT_TRUE(tool.Start({DS_SERVER_EXE, "records", "--db", db}, dataDir));
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    std::vector<std::string> lines = Pieces(tool.Out(), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  std::string db;
  std::unique_ptr<dstest::ChildProcess> server;
};

// The record the server stored: every field but the play time exactly; the
// time a positive number of seconds.
void ExpectRecord(const std::string& line, const std::string& head, const std::string& detail) {
  const auto fields = Pieces(line, ',');
  ASSERT_EQ(fields.size(), 6u) << line;
  EXPECT_EQ(fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3], head);
  EXPECT_GT(std::stof(fields[4]), 0.0f) << line;
  EXPECT_EQ(fields[5], detail);
}

TEST_F(SortingPlayscriptTest, RoutineOneDraggedIntoOrderFromTheMenuEarnsSevenStars) {
  int rc = -1;
  const std::string out = Play("sorting_routine1_drag.play", rc);
  EXPECT_EQ(rc, 0) << out;
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  ExpectRecord(records[0], "G01,D0001,0,7", "0:0:T|1:1:T|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T");
}

TEST_F(SortingPlayscriptTest, RoutineNineInHardModeWithTwoStepsSwappedEarnsFiveStars) {
  int rc = -1;
  const std::string out = Play("sorting_routine9_hard.play", rc);
  EXPECT_EQ(rc, 0) << out;
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  ExpectRecord(records[0], "G09,D0001,1,5", "0:0:T|1:1:T|2:3:F|3:2:F|4:4:T|5:5:T|6:6:T");
}

// What a child does by mistake, played as a guest: nothing is recorded.
TEST_F(SortingPlayscriptTest, ATappedCardIsNotDroppedByALaterWobbleOnASlot) {
  int rc = -1;
  const std::string out = Play("sorting_tap_then_wobble.play", rc);
  EXPECT_EQ(rc, 0) << out;
}

TEST_F(SortingPlayscriptTest, ConfirmWithAnEmptySlotShowsAHint) {
  int rc = -1;
  const std::string out = Play("sorting_confirm_with_empty_slot.play", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_TRUE(Records().empty());
}

}  // namespace

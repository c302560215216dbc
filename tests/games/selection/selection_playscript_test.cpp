// The playscripts of the three selection scenes, run from the splash screen
// against the demo account of a real `dailysteps-server demo` on loopback;
// afterwards the records the server stored are read back.
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/backend/headless/runner.h"
#include "selection_fixture.h"
#include "support/network_frames.h"

namespace {

using namespace selection_test;

class SelectionPlayscriptTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    db = dataDir + "/school.db";
    server = std::make_unique<dstest::ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "demo", "--db", db, "--port", "0"}, dataDir, "",
                              {"DAILYSTEPS_DEMO_PASSWORD=demo1234"}));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  // Runs tests/playscripts/games/NAME; returns what it printed.
  std::string Play(const std::string& name, int& rc) {
    std::ifstream in(std::string(DS_SOURCE_DIR) + "/tests/playscripts/games/" + name, std::ios::binary);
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
    StepUntil([] { return Delivered() && ds::Http::InFlight() == 0; }, 20);
    return out.str();
  }
  std::vector<std::string> StoredLines() {
    std::vector<std::string> lines;
    std::istringstream in(Records());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// `pattern` with TIME for a positive number of seconds.
void ExpectRecord(const std::string& line, std::string pattern) {
  pattern = std::regex_replace(pattern, std::regex("\\|"), "\\|");
  pattern = std::regex_replace(pattern, std::regex("\\+"), "\\+");
  pattern = std::regex_replace(pattern, std::regex("TIME"), "[0-9]+(\\.[0-9]+)?");
  EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << line << "\n does not match " << pattern;
}

// A search played easy (one wrong pick among four) and then hard (all right).
void ExpectSearchRecords(const std::vector<std::string>& lines, const std::string& id) {
  ASSERT_EQ(lines.size(), 2u);
  ExpectRecord(lines[0], id + ",D0001,1,3,TIME,0:1:T|1:2:T|2:3:T|3:5:F");
  ExpectRecord(lines[1], id + ",D0001,0,4,TIME,0:1:T|1:2:T|2:3:T|3:4:T");
}

TEST_F(SelectionPlayscriptTest, TheToothBrushingSearchIsPlayedFromTheMenuInBothDifficulties) {
  int rc = -1;
  const std::string out = Play("find_treasure.play", rc);
  ASSERT_EQ(rc, 0) << out;
  ExpectSearchRecords(StoredLines(), "G10");
}

TEST_F(SelectionPlayscriptTest, TheDishWashingSearchIsPlayedFromTheMenuInBothDifficulties) {
  int rc = -1;
  const std::string out = Play("find_treasure_1.play", rc);
  ASSERT_EQ(rc, 0) << out;
  ExpectSearchRecords(StoredLines(), "G15");
}

TEST_F(SelectionPlayscriptTest, TheToiletQueueIsPlayedFromTheMenuInBothDifficulties) {
  int rc = -1;
  const std::string out = Play("toilet_game.play", rc);
  ASSERT_EQ(rc, 0) << out;
  const auto lines = StoredLines();
  ASSERT_EQ(lines.size(), 2u);
  // M is the gents' question number of the sign pair drawn (2a), L the ladies' (2a + 1).
  for (const auto& [line, detail, head] :
       {std::tuple{lines[0], std::string("L:1:T|M:2:T|M:4:T|L:3:T"), std::string("G14,D0001,0,4,")},
        std::tuple{lines[1], std::string("L:1:T|M:2:T|L:3:T|M:4:T|L:5:T|M:6:F"), std::string("G14,D0001,1,5,")}}) {
    const std::string got = line.substr(line.rfind(',') + 1);
    const int ladies = std::stoi(got.substr(0, got.find(':')));
    ASSERT_EQ(ladies % 2, 1) << line;
    const std::string want = std::regex_replace(std::regex_replace(detail, std::regex("L"), std::to_string(ladies)),
                                                std::regex("M"), std::to_string(ladies - 1));
    ExpectRecord(line, head + "TIME," + want);
  }
}

}  // namespace

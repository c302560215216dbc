// The finished game's record reaches the real school server on loopback for
// a logged-in user, and never for a guest or for nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/http.h"
#include "support/child_process.h"
#include "sorting_game_fixture.h"

namespace {

using namespace sorting_test;

class SortingUploadTest : public SortingGameTest {
 protected:
  void SetUp() override {
    SortingGameTest::SetUp();
    db = dataDir + "/school.db";
    server = std::make_unique<dstest::ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "serve", "--db", db, "--port", "0"}, dataDir));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  void TearDown() override {
    ds::Http::Reset();
    server.reset();  // killed by its id
    SortingGameTest::TearDown();
  }
  std::string Records() {
    dstest::ChildProcess tool;
    if (!tool.Start({DS_SERVER_EXE, "records", "--db", db}, dataDir)) return "could not start";
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    return tool.Out();
  }
  // Steps frames (with a little real time for the server) until `done`.
  static bool StepUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Plays routine 4 to the end: every free slot filled in row order.
  void PlayToTheEnd(SceneHelper* context, bool easy) {
    StartFromMenu(context, 4, easy, 11);
    Begin();
    std::vector<int> order(static_cast<size_t>(N()));
    size_t next = 0;
    for (const auto& card : G().myChooseList) {
      while (next < order.size() && Slot(static_cast<int>(next))->islock) ++next;
      if (card->gameObject()->activeSelf() && next < order.size()) order[next++] = card->no;
    }
    Arrange(order);
    Confirm();
    ASSERT_EQ(G().state, Game::State::Result);
  }

  std::string db;
  std::unique_ptr<dstest::ChildProcess> server;
};

TEST_F(SortingUploadTest, LoggedInUsersRecordIsStoredByTheServerAsWritten) {
  SceneHelper* context = MakeContext("S1|Amy");
  ASSERT_TRUE(LoginController::instate->isLogin);
  PlayToTheEnd(context, true);
  const std::string record = context->log;
  ASSERT_EQ(record.rfind("G04,S1,0,", 0), 0u) << record;
  ASSERT_TRUE(StepUntil([&] { return DataController::instate->Outbox().Empty(); }, 20)) << "the post did not finish";
  EXPECT_EQ(Records(), record + "\n");
  // Leaving for the menu does not post it again.
  Click("Canvas/ResultScreen/BackBtn");
  Step(30);
  EXPECT_EQ(Records(), record + "\n");
}

TEST_F(SortingUploadTest, NothingIsPostedForAGuestOrForNobody) {
  for (const bool guest : {true, false}) {
    SCOPED_TRACE(guest ? "guest" : "nobody logged in");
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext();
    if (guest) LoginController::instate->GuestLogin();
    PlayToTheEnd(context, false);
    EXPECT_EQ(Pieces(context->log, ',')[1], guest ? "--" : "");
    StepUntil([] { return false; }, 0.5);  // time for a post that must not come
    EXPECT_TRUE(DataController::instate->Outbox().Empty());
    EXPECT_EQ(Records(), "");
  }
}

}  // namespace

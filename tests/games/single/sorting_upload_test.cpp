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
    StartServer();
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
  ASSERT_TRUE(StepUntilReal([&] { return DataController::instate->Outbox().Empty(); }, 20)) << "the post did not finish";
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
    StepUntilReal([] { return false; }, 0.5);  // time for a post that must not come
    EXPECT_TRUE(DataController::instate->Outbox().Empty());
    EXPECT_EQ(Records(), "");
  }
}

}  // namespace

// The minibus journey on its real scene: where the ride starts, how long the
// bus stands and scrolls, the call of the stop and its judging, one step per
// stage, the record G16 (posted for a logged-in child only, and only when
// the journey was opened as routine 8's game).
#include <gtest/gtest.h>

#include "games/qa/get_off_game_level.h"
#include "games/single/new_get_off_game_controller.h"
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"
#include "shell/timer.h"
#include "single_scene_fixture.h"

namespace {

using namespace single_test;
using Game = NewGetOffGameController;

Game& G() { return *Game::instate.Get(); }
int L() { return static_cast<int>(G().correctgetoffLevel->answers.size()); }
int PlaceNo(int k) { return G().correctgetoffLevel->answers[static_cast<size_t>(k)]->answerNo; }
int DestinationNo() { return G().correctgetoffLevel->questions[static_cast<size_t>(G().nowStage)]->answerNo; }
bool Standing() { return G().state == Game::State::Playing && !G().isScroll; }

class GetOffJourneyTest : public SingleSceneTest {
 protected:
  // Routine 8's mini-game with the journey chosen: the context as the menu
  // leaves it, then the journey scene.
  void Open(bool easy, const std::string& account = "", uint64_t seed = 1) {
    context = MakeContext(account);
    context->chapter = 8;
    context->gameID = 1;
    context->isEasy = easy;
    context->realid = SceneHelper::RealidFor(8, 1);
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow("GetOffJourney"));
    Step(3);
    ASSERT_TRUE(Game::instate);
    ASSERT_TRUE(G().Playable());
  }
  static void Begin() { Click("Canvas/IntroScreen/StartBtn"); }
  static void Call() { Click("Canvas/MainScreen/FinishBtn"); }
  // Rides on until the bus stands at the place numbered `no`, then calls.
  static void CallAt(int no) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (Standing() && PlaceNo(G().nowAnswer) == no && G().TimerReading() + 0.2f < G().waitingTime) break;
      Step();
    }
    ASSERT_EQ(PlaceNo(G().nowAnswer), no);
    Call();
  }
  static void Judge() {
    Wait(2.6);
    ASSERT_EQ(G().state, Game::State::End);
    Click("Canvas/EndScreen/AnswerBtn");
    Click("Canvas/ResultScreen/NextBtn");
  }
  SceneHelper* context = nullptr;
};

TEST_F(GetOffJourneyTest, TheRideNeverStartsAtTheLastPlace) {
  for (const bool easy : {true, false}) {
    std::vector<int> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      Clean();
      ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
      Open(easy, "", seed);
      ASSERT_LT(G().nowAnswer, L() - 1) << "seed " << seed;
      EXPECT_EQ(G().oldAnswer, G().nowAnswer);
      EXPECT_EQ(G().NextAnswer, G().nowAnswer + 1);
      seen.push_back(G().nowAnswer);
    }
    // Every other start is drawn.
    for (int k = 0; k < L() - 1; ++k) EXPECT_NE(std::count(seen.begin(), seen.end(), k), 0) << k;
  }
}

TEST_F(GetOffJourneyTest, TheBusStandsForStopTimeThenScrollsOnceAndTheLoopWraps) {
  Open(true);
  Begin();
  const float start = G().TimerReading();
  int scrolls = 0;
  float standStart = start;
  const int first = G().nowAnswer;
  while (scrolls < L() && G().TimerReading() < 60) {
    // Standing: the button takes calls until the timer passes the stop's end.
    while (!G().isScroll) {
      EXPECT_TRUE(G().FinishBtn->interactable);
      Step();
    }
    EXPECT_GT(G().TimerReading(), standStart + 3);
    EXPECT_LE(G().TimerReading(), standStart + 3 + 1.5f / 60);
    // The first frame of the scroll already takes the button away.
    EXPECT_FALSE(G().FinishBtn->interactable);
    const int before = G().nowAnswer;
    const float scrollStart = G().TimerReading();
    while (G().isScroll) Step();
    EXPECT_NEAR(G().TimerReading() - scrollStart, 1.6f, 3.0f / 60);
    EXPECT_EQ(G().nowAnswer, before + 1 >= L() ? 0 : before + 1);
    standStart = G().TimerReading();
    ++scrolls;
  }
  EXPECT_EQ(G().nowAnswer, first) << "after the last place comes the first";
}

TEST_F(GetOffJourneyTest, ACallAtTheDestinationIsJudgedTwoAndAHalfSecondsLater) {
  Open(true);
  Begin();
  CallAt(DestinationNo());
  EXPECT_TRUE(G().isAns);
  EXPECT_TRUE(G().GetoffDialog->activeSelf());
  const float at = G().TimerReading();
  Wait(2.4);
  EXPECT_EQ(G().state, Game::State::Playing);
  EXPECT_FALSE(G().isScroll) << "the bus does not move on after a call";
  Wait(0.2);
  ASSERT_EQ(G().state, Game::State::End);
  EXPECT_FALSE(G().GetoffDialog->activeSelf());
  EXPECT_FALSE(G().timer->IsTiming());
  EXPECT_NEAR(G().TimerReading() - at, 2.5f, 2.0f / 60);
  EXPECT_EQ(G().totalStar, 1);
  EXPECT_EQ(G().myAnsCurrectList[0], "T");
  EXPECT_EQ(G().StarPanel->childCount(), 1);
  EXPECT_EQ(G().ResultStarImg->sprite->name, "star");
}

// A child who holds 唔該，有落！ (to hear it, or just holding on) still calls
// the stop: held past the hold-to-speak time and past the stop's end, the
// call is taken where the press began, and the label is heard.
TEST_F(GetOffJourneyTest, AHeldCallIsSpokenAndStillCallsTheStop) {
  Open(true);
  std::vector<std::string> said;
  ds::AccessOptions::Get().speak = [&said](const std::string& t) { said.push_back(t); };
  Begin();
  const int destination = DestinationNo();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (Standing() && PlaceNo(G().nowAnswer) == destination && G().TimerReading() + 0.5f < G().waitingTime) break;
    Step();
  }
  ASSERT_EQ(PlaceNo(G().nowAnswer), destination);
  const ds::Vector2 at = At(G().FinishBtn->gameObject());
  dstest::Settle(at);
  dstest::Press(at);
  Wait(3.5);  // longer than the bus stands
  dstest::Release(at);
  EXPECT_EQ(said, std::vector<std::string>{"唔該，有落！"});
  EXPECT_EQ(G().state, Game::State::End);
  EXPECT_EQ(G().myAnsCurrectList[0], "T");
  EXPECT_EQ(G().totalStar, 1);
}

TEST_F(GetOffJourneyTest, ACallThatArrivesDuringAScrollIsJudgedWhereTheScrollEnds) {
  Open(true);
  Begin();
  while (!G().isScroll) Step();
  Step(5);
  const int next = G().NextAnswer;
  G().FinishGame();  // a bound call: the button itself is switched off now
  EXPECT_TRUE(G().isAns);
  Wait(2.6);
  ASSERT_EQ(G().state, Game::State::End);
  EXPECT_EQ(G().nowAnswer, next);
  EXPECT_EQ(G().myAnsList[0], next);
}

TEST_F(GetOffJourneyTest, ATapInTheFirstFrameOfAScrollIsNotTaken) {
  Open(true);
  Begin();
  while (!G().isScroll) Step();
  // The button was switched off at the end of the frame the scroll began.
  dstest::Tap(At(G().FinishBtn->gameObject()));
  EXPECT_FALSE(G().isAns);
  EXPECT_FALSE(G().GetoffDialog->activeSelf());
}

TEST_F(GetOffJourneyTest, EachStageIsJudgedAndLeftOnce) {
  Open(true);
  Begin();
  CallAt(DestinationNo());
  Call();  // the dialog is up: the second tap lands on it
  G().FinishGame();  // and a bound second call is ignored
  Wait(2.6);
  ASSERT_EQ(G().state, Game::State::End);
  G().FinishGame();  // after judging: no second mark
  Wait(3);
  EXPECT_EQ(G().totalStar, 1);
  EXPECT_EQ(G().StarPanel->childCount(), 1);
  Click("Canvas/EndScreen/AnswerBtn");
  // Two taps on 下一站 move on one stage.
  G().NextStage();
  G().NextStage();
  EXPECT_EQ(G().nowStage, 1);
  EXPECT_EQ(G().state, Game::State::Playing);
}

TEST_F(GetOffJourneyTest, TheRecordReachesTheServerForALoggedInChildOnly) {
  StartServer();
  for (const std::string account : {"S1|Amy", "guest"}) {
    SCOPED_TRACE(account);
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    ds::Settings::SetString(LoginController::kAccountKey, "");
    Open(true, account);
    Begin();
    CallAt(DestinationNo());  // stage 1 (學校): right
    Judge();
    CallAt(2);  // stage 2 (公園): the child gets off at the hospital
    Judge();
    ASSERT_EQ(G().state, Game::State::Back2Menu);
    EXPECT_EQ(ds::Find("Canvas/FinalScreen/ResultText")->GetComponent<ds::Text>()->text, "恭喜你有1粒星!");
    if (account == "guest") {
      StepUntilReal([] { return false; }, 0.5);
      EXPECT_TRUE(OutboxEmpty());
      continue;
    }
    EXPECT_EQ(context->log, G().Record());
    ASSERT_TRUE(StepUntilReal(OutboxEmpty, 20)) << "the post did not finish";
  }
  const std::string stored = Records();
  EXPECT_EQ(stored.rfind("G16,S1,0,1,", 0), 0u) << stored;
  EXPECT_EQ(stored.substr(stored.size() - 13), ",1:1:T|4:2:F\n") << stored;
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 1) << stored;
}

TEST_F(GetOffJourneyTest, TheTimeIsTheSumOfTheStagesRides) {
  Open(true);
  Begin();
  // Each stage: from its start to the frame its judging stops the timer.
  const auto untilJudged = [] {
    while (G().state == Game::State::Playing) Step();
  };
  const float start1 = ds::Time::time;
  CallAt(DestinationNo());
  untilJudged();
  const float stage1 = ds::Time::time - start1;
  Step();  // the end screen shows in the next frame
  Click("Canvas/EndScreen/AnswerBtn");
  Wait(5);  // time on the result screen does not count
  Click("Canvas/ResultScreen/NextBtn");
  const float start2 = ds::Time::time;
  CallAt(4);
  untilJudged();
  const float stage2 = ds::Time::time - start2;
  Step();
  EXPECT_NEAR(G().TimerReading(), stage1 + stage2, 2.5f / 60);
  Click("Canvas/EndScreen/AnswerBtn");
  Click("Canvas/ResultScreen/NextBtn");
  ASSERT_EQ(G().state, Game::State::Back2Menu);
  EXPECT_FALSE(G().timer->IsTiming());
}

TEST_F(GetOffJourneyTest, OneStageGivesOneEntryAndNoStarReadsTryAgain) {
  Open(true);
  // A level of one stage on the same places.
  auto one = std::make_shared<GetOffGameLevel>(*G().getoffEasyLevel);
  one->questions.resize(1);
  G().getoffEasyLevel = one;
  G().Initialize();
  Begin();
  const int destination = DestinationNo();
  int wrong = 0;
  while (PlaceNo(wrong) == destination) ++wrong;
  CallAt(PlaceNo(wrong));
  Judge();
  ASSERT_EQ(G().state, Game::State::Back2Menu);
  EXPECT_EQ(ds::Find("Canvas/FinalScreen/ResultText")->GetComponent<ds::Text>()->text, "繼續努力");
  const std::string line = G().Record();
  const std::string data = line.substr(line.rfind(',') + 1);
  EXPECT_EQ(data, std::to_string(destination) + ":" + std::to_string(PlaceNo(wrong)) + ":F");
}

TEST_F(GetOffJourneyTest, OpenedWithAStaleGameIdOrWithoutTheMenuItRecordsNothing) {
  // The context still holds the urinal game's id (a practice list opened
  // the scene by name): the ride is played but not posted as G13.
  context = MakeContext("S1|Amy");
  context->realid = SceneHelper::RealidFor(4, 1);
  ASSERT_TRUE(ds::SceneManager::LoadNow("GetOffJourney"));
  Step(3);
  Begin();
  for (int stage = 0; stage < G().totalStage; ++stage) {
    CallAt(DestinationNo());
    Judge();
  }
  ASSERT_EQ(G().state, Game::State::Back2Menu);
  EXPECT_EQ(G().Record(), "");
  EXPECT_EQ(context->log, "");
  EXPECT_TRUE(OutboxEmpty());
  EXPECT_TRUE(ds::Debug::Contains("GetOffJourney: not opened as the minibus game"));

  Clean();
  ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  LoadAlone("GetOffJourney");
  EXPECT_TRUE(G().isEasy);
  EXPECT_EQ(G().correctgetoffLevel, G().getoffEasyLevel);
  Begin();
  CallAt(DestinationNo());
  Judge();
  CallAt(DestinationNo());
  Judge();
  EXPECT_EQ(G().Record(), "");
  Click("Canvas/FinalScreen/BackBtn");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace

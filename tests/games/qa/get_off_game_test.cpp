// The minibus get-off game on its real scene: the window's change of picture
// (strictly after scrollOffset, 10 units a frame whatever the frame's
// length), the OK rule while a picture slides, the answer entries, the last
// question's truncated time, the closing texts and the upload.
#include "games/qa/get_off_game_controller.h"
#include "games/qa/go_game_controller.h"
#include "games/qa/scenery_display.h"
#include "platform/ui/access_options.h"
#include "qa_fixture.h"

namespace {

using namespace qa_test;
using Game = GetOffGameController;

constexpr const char* kScene = "Get Off Game";
constexpr const char* kStart = "Canvas/Intro/StartButton";
constexpr const char* kOk = "Canvas/Gameplay/OkButton";

Game& G() { return *GOGameController::Instance->GetOffGameController.Get(); }
std::string InWindow() { return G().currentAns ? G().currentAns->GetComponent<SceneryDisplay>()->sceneryName : ""; }
float X(const ds::Ref<ds::Object>& o) { return o->transform().localPosition().x; }
// The label at a path under the canvas, shown or not.
std::string Label(const std::string& path) {
  ds::Object* o = ds::Find("Canvas")->FindChild(path.substr(std::string("Canvas/").size()));
  EXPECT_NE(o, nullptr) << path;
  return o ? o->GetComponent<ds::Text>()->text : "";
}

class GetOffTest : public QaGameTest {
 protected:
  void Play(bool easy, const std::string& account = "S7|Amy") {
    context = MakeContext(account);
    StartFromMenu(context, 8, easy, kScene);
    Begin(kStart);
    ASSERT_EQ(G().state, Game::State::Playing);
  }
  // Answers the question on screen: OK, the comparison, the remark, next.
  void Answer() {
    Tap(kOk);
    Step();
    Tap("Canvas/Compare/ConfirmButton");
    Step();
    Tap("Canvas/Result/NextButton");
    Step(2);
  }
  // Frames until the place is in the window and the OK button is pressable.
  void WaitFor(const std::string& place) {
    // The button follows canClickOK one frame later (logic before widgets).
    for (int i = 0; i < 60 * 30 && !(InWindow() == place && G().canClickOK && Interactable(kOk)); ++i) Step();
    ASSERT_EQ(InWindow(), place);
    ASSERT_TRUE(Interactable(kOk));
  }
  SceneHelper* context = nullptr;
};

TEST_F(GetOffTest, EasyAndHardPlayTheirOwnLevel) {
  for (const bool easy : {true, false}) {
    Play(easy);
    EXPECT_EQ(G().totalQuestions, easy ? 2 : 3);
    EXPECT_EQ(G().answerObjs.size(), easy ? 4u : 8u);
    EXPECT_EQ(G().questionObj->GetComponent<SceneryDisplay>()->sceneryName, easy ? "學校" : "醫院");
    EXPECT_EQ(InWindow(), easy ? "街市" : "公園") << "the first passing picture starts in the window";
    EXPECT_TRUE(Interactable(kOk)) << "nothing slides before the first change";
    ds::World::Get().Reset();
  }
}

TEST_F(GetOffTest, ThePictureChangesOnlyOnceMoreThanScrollOffsetHasPassedAndSlidesTenUnitsAFrame) {
  // Quarter-second frames from the load on, so every clock reading is exact.
  context = MakeContext("S7|Amy");
  context->chapter = 8;
  context->gameID = 1;
  context->isEasy = true;
  context->ChangeScene();
  Step(16, 0.25);
  const ds::Vector2 start = At(Must(kStart));
  ds::EventSystem::Get().PointerDown(start);
  Step(1, 0.25);
  ds::EventSystem::Get().PointerUp(start);
  Step(1, 0.25);  // the question starts in this frame
  ASSERT_EQ(G().state, Game::State::Playing);
  ASSERT_EQ(G().previousScrollTime, ds::Time::time);
  Step(6, 0.5);
  EXPECT_EQ(InWindow(), "街市") << "3 s exactly is not above scrollOffset";
  EXPECT_FALSE(G().canScroll);
  Step(1, 0.5);
  EXPECT_EQ(InWindow(), "學校");
  EXPECT_FLOAT_EQ(X(G().nextAnsObj), -630);
  EXPECT_FLOAT_EQ(X(G().currentAnsObj), 10);
  Step(1, 0.01);  // the step does not follow the frame's length
  EXPECT_FLOAT_EQ(X(G().nextAnsObj), -620);
  Step(1, 0.02);
  EXPECT_FLOAT_EQ(X(G().currentAnsObj), 30);
  EXPECT_FALSE(Interactable(kOk));
  // 64 moves in all carry the outgoing picture out (640 wide); the frame
  // after that frees OK, which the next frame's logic applies.
  Step(61, 0.01);
  EXPECT_FLOAT_EQ(X(G().currentAnsObj), 640);
  EXPECT_FLOAT_EQ(X(G().nextAnsObj), 0);
  EXPECT_FALSE(G().canClickOK);
  Step(1, 0.01);
  EXPECT_TRUE(G().canClickOK);
  Step(1, 0.01);
  EXPECT_TRUE(Interactable(kOk));
  // The cycle goes on past the last picture and comes back to the first.
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Step(1, 3.5);
    seen.push_back(InWindow());
    Step(70, 0.01);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"醫院", "公園", "街市", "學校"}));
}

// 有落！ held (to hear it, or past the picture's change) is still the answer
// for the picture shown when the finger came down.
TEST_F(GetOffTest, AHeldOkIsSpokenAndAnswersWithThePictureItWasPressedOn) {
  Play(true);
  std::vector<std::string> said;
  ds::AccessOptions::Get().speak = [&said](const std::string& t) { said.push_back(t); };
  WaitFor("學校");
  const ds::Vector2 at = At(Must(kOk));
  dstest::Settle(at);
  dstest::Press(at);
  Wait(3.5);
  dstest::Release(at);
  EXPECT_EQ(said, std::vector<std::string>{"有落！"});
  ASSERT_EQ(G().state, Game::State::End);
  EXPECT_EQ(G().log, "1:1:T|");
}

TEST_F(GetOffTest, EntriesNamePictureThenPlaceAndTheTimeIsTheLastQuestionsTruncated) {
  Play(true);
  WaitFor("學校");
  Answer();  // right
  EXPECT_EQ(G().log, "1:1:T|");
  EXPECT_EQ(Label("Canvas/Result/NextButton/Label"), "下一題") << "not yet: questions are left";
  ASSERT_EQ(G().state, Game::State::Playing);
  EXPECT_EQ(InWindow(), "學校") << "a new question starts with the picture in the window";
  Wait(0.4);
  Tap(kOk);  // wrong: 學校 (1) for 公園 (4)
  Step();
  ASSERT_EQ(G().state, Game::State::End);
  // (A place display takes its place's name when it first shows.)
  EXPECT_EQ(G().finalAnswerObj->GetComponent<SceneryDisplay>()->sceneryName, "學校");
  EXPECT_EQ(G().endQuestionObj->GetComponent<SceneryDisplay>()->sceneryName, "公園");
  Tap("Canvas/Compare/ConfirmButton");
  Step();
  EXPECT_EQ(Label("Canvas/Result/Remark"), "繼續努力，坐車記得叫落車!");
  Tap("Canvas/Result/NextButton");
  G().NextLevel();  // a second press in the same frame adds nothing
  Step();
  EXPECT_EQ(G().Record(), "G16,S7,0,1,0,1:1:T|1:4:F");
  EXPECT_EQ(context->log, G().Record());
  EXPECT_EQ(Label("Canvas/Result/NextButton/Label"), "完成");
  EXPECT_EQ(Label("Canvas/Final/ResultText"), "恭喜你有1粒星!");
  EXPECT_EQ(ds::Find("Canvas/StarRow")->childCount(), 2);
}

TEST_F(GetOffTest, NoRightAnswerWithoutTheMenuEndsWithKeepTryingAndNoRecord) {
  LoadAlone(kScene);
  Begin(kStart);
  for (int q = 0; q < 3; ++q) Answer();  // hard level: 公園 is never asked
  ASSERT_EQ(G().state, Game::State::Back2Menu);
  EXPECT_EQ(Label("Canvas/Final/ResultText"), "繼續努力");
  EXPECT_TRUE(G().Record().empty());
  EXPECT_TRUE(HasLog("Get Off Game: played without the menu; no record"));
  Tap("Canvas/Final/BackButton");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(GetOffTest, TheRecordReachesTheServerForALoggedInChildAndNeverForAGuest) {
  StartServer();
  for (const bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "guest" : "logged in");
    Play(true, guest ? "" : "S7|Amy");
    if (guest) LoginController::instate->GuestLogin();
    Answer();
    Answer();
    StepUntil([] { return ds::Http::InFlight() == 0; }, 5);
    ds::World::Get().Reset();
  }
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], "G16,S7,0,0,0,3:1:F|3:4:F");
}

}  // namespace

// The shoe-matching game on its real scene: the swap through the girl's shoe
// place, the OK rule, grading with its record line, and the record reaching
// the school server for a logged-in child only.
#include "games/qa/change_shoes_game_cards.h"
#include "games/qa/change_shoes_game_controller.h"
#include "games/qa/csg_game_controller.h"
#include "games/qa/girl_display.h"
#include "games/qa/shoe_display.h"
#include "qa_fixture.h"

namespace {

using namespace qa_test;
using Game = ChangeShoesGameController;

constexpr const char* kScene = "Change Shoes Game";
constexpr const char* kStart = "Canvas/Introduction/StartButton";
constexpr const char* kOk = "Canvas/Gameplay/OkButton";

Game& G() { return *CSGGameController::Instance->changeShoesGameController.Get(); }
ds::Object* Girl(int i) { return G().questionGirlObjs.at(static_cast<size_t>(i)).Get(); }
ds::Object* Shoe(const std::string& name) {
  for (const auto& s : G().answerObjs)
    if (s && s->GetComponent<ShoeDisplay>()->shoeName == name) return s.Get();
  ADD_FAILURE() << "no shoe " << name;
  return nullptr;
}
ds::Object* Holder(int girl) { return Girl(girl)->GetComponent<GirlDisplay>()->ShoeHolder(); }
std::string Worn(int girl) {
  std::string out;
  for (const auto& c : Holder(girl)->children())
    if (auto* s = c->GetComponent<ShoeDisplay>()) out += (out.empty() ? "" : "+") + s->shoeName;
  return out;
}

class ChangeShoesTest : public QaGameTest {
 protected:
  void Play(bool easy, const std::string& account = "S7|Amy") {
    context = MakeContext(account);
    StartFromMenu(context, 3, easy, kScene);
    Begin(kStart);
    ASSERT_EQ(G().state, Game::State::Playing);
  }
  SceneHelper* context = nullptr;
};

TEST_F(ChangeShoesTest, AShoeDroppedOnAGirlWhoWearsOneSwapsWithItThroughHerShoePlace) {
  Play(false);
  ASSERT_NE(Holder(0), Girl(0)) << "the shoe place is a child of the girl, where the swap used to miss";
  Drag(Shoe("皮鞋"), Girl(0));
  Drag(Shoe("波鞋"), Girl(1));
  EXPECT_EQ(Worn(0), "皮鞋");
  // 波鞋 from girl 1 onto girl 0: 皮鞋 goes to girl 1, where 波鞋 came from.
  Drag(Shoe("波鞋"), Girl(0));
  EXPECT_EQ(Worn(0), "波鞋");
  EXPECT_EQ(Worn(1), "皮鞋");
  // From the shoe row onto a girl: her shoe goes back into the row.
  Drag(Shoe("水鞋"), Girl(1));
  EXPECT_EQ(Worn(1), "水鞋");
  EXPECT_EQ(Shoe("皮鞋")->parent(), ds::Find("Canvas/Gameplay/Shoes"));
  // Released over empty space: back in its place, exactly where it was.
  const ds::Vector3 before = Shoe("水鞋")->transform().position();
  Drag(Shoe("水鞋"), ds::Vector2{960, 1060});
  EXPECT_EQ(Worn(1), "水鞋");
  EXPECT_NEAR(Shoe("水鞋")->transform().position().x, before.x, 0.01);
  EXPECT_FALSE(ChangeShoesGameDragHandler::item);
}

TEST_F(ChangeShoesTest, OkIsPressableOnlyWhenEveryGirlWearsExactlyOneShoe) {
  Play(false);  // 4 girls, 5 shoes
  struct Move {
    const char* shoe;
    int girl;
    bool ok;  // after the move
  };
  const Move moves[] = {
      {"皮鞋", 0, false}, {"波鞋", 1, false}, {"水鞋", 2, false},
      {"拖鞋", 3, true},   // one shoe left in the row
      {"涼鞋", 3, true},   // swapped: still one each
  };
  for (const Move& m : moves) {
    Drag(Shoe(m.shoe), Girl(m.girl));
    Step();
    EXPECT_EQ(Interactable(kOk), m.ok) << m.shoe << " on girl " << m.girl;
  }
  // Holding a shoe: not pressable, though the count would allow it.
  DragHold(At(Shoe("涼鞋")), {960, 1000});
  Step();
  EXPECT_FALSE(Interactable(kOk));
  Release({960, 1000});
  Step();
  EXPECT_TRUE(Interactable(kOk));
}

TEST_F(ChangeShoesTest, GradingScoresEachGirlOnceAndWritesTheRecordInGirlOrderWithTruncatedTime) {
  Play(true);  // girls school, sport, sleep; shoes sleep, school, sport
  Drag(Shoe("皮鞋"), Girl(0));
  Drag(Shoe("拖鞋"), Girl(1));
  Drag(Shoe("波鞋"), Girl(2));
  Wait(25.0);
  Step();
  Tap(kOk);
  G().ConfirmAnswer();  // a second confirm in End grades nothing
  Step(2);
  EXPECT_EQ(G().state, Game::State::End);
  EXPECT_EQ(G().starCount, 1);
  EXPECT_EQ(G().starObjs.size(), 3u);
  Drag(Shoe("拖鞋"), Girl(2));  // graded shoes stay where they were graded
  EXPECT_EQ(Worn(1), "拖鞋");
  // Girls 1, 2, 4 wear shoes 1, 4, 2; play lasted 25.x seconds.
  EXPECT_EQ(G().Record(), "G12,S7,0,1,25,1:1:T|2:4:F|4:2:F");
  EXPECT_EQ(context->log, G().Record());
  Tap("Canvas/Gameplay/StarPanel/ConfirmButton");
  Step();
  EXPECT_EQ(ds::Find("Canvas/Result/ResultText")->GetComponent<ds::Text>()->text, "恭喜你有1粒星!");
}

TEST_F(ChangeShoesTest, AGirlWithoutAShoeIsWrongWithShoeMinusOne) {
  Play(true);
  Drag(Shoe("皮鞋"), Girl(0));
  Drag(Shoe("拖鞋"), Girl(2));
  G().ConfirmAnswer();  // as if OK were pressed with girl 1 bare
  Step(2);
  EXPECT_EQ(G().starCount, 2);
  EXPECT_EQ(G().Record().substr(G().Record().rfind(',') + 1), "1:1:T|2:-1:F|4:4:T");
  G().Confirm();
  Step();
  EXPECT_EQ(ds::Find("Canvas/Result/ResultText")->GetComponent<ds::Text>()->text, "恭喜你有2粒星!");
}

TEST_F(ChangeShoesTest, NoRightShoeSaysKeepTryingAndPlayWithoutTheMenuStillLeaves) {
  LoadAlone(kScene);
  Begin(kStart);
  ASSERT_EQ(G().state, Game::State::Playing);
  EXPECT_EQ(G().questionGirlObjs.size(), 4u) << "without a context: the hard level";
  Drag(Shoe("涼鞋"), Girl(0));
  Drag(Shoe("皮鞋"), Girl(1));
  Drag(Shoe("波鞋"), Girl(2));
  Drag(Shoe("水鞋"), Girl(3));
  Tap(kOk);
  Step();
  Tap("Canvas/Gameplay/StarPanel/ConfirmButton");
  Step();
  EXPECT_EQ(ds::Find("Canvas/Result/ResultText")->GetComponent<ds::Text>()->text, "繼續努力!");
  EXPECT_TRUE(G().Record().empty());
  Tap("Canvas/Result/BackButton");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(ChangeShoesTest, TheRecordReachesTheServerForALoggedInChildOnceAndNeverForAGuest) {
  StartServer();
  for (const bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "guest" : "logged in");
    Play(true, guest ? "" : "S7|Amy");
    if (guest) LoginController::instate->GuestLogin();
    Drag(Shoe("皮鞋"), Girl(0));
    Drag(Shoe("波鞋"), Girl(1));
    Drag(Shoe("拖鞋"), Girl(2));
    Tap(kOk);
    Step();
    Tap("Canvas/Gameplay/StarPanel/ConfirmButton");
    Step(5);  // staying on the result uploads once
    StepUntil([] { return ds::Http::InFlight() == 0; }, 5);
    Tap("Canvas/Result/BackButton");
    Step(3);
    ds::World::Get().Reset();
  }
  StepUntil([] { return ds::Http::InFlight() == 0; }, 5);
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], "G12,S7,0,3,0,1:1:T|2:2:T|4:4:T");
}

TEST_F(ChangeShoesTest, LeavingFromTheStarsStillPostsTheGradedRecordOnce) {
  StartServer();
  Play(true);
  Drag(Shoe("皮鞋"), Girl(0));
  Drag(Shoe("波鞋"), Girl(1));
  Drag(Shoe("拖鞋"), Girl(2));
  Tap(kOk);
  Step();
  Tap("Canvas/Gameplay/BackButton");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  StepUntil([] { return ds::Http::InFlight() == 0; }, 5);
  EXPECT_EQ(Records(), std::vector<std::string>{"G12,S7,0,3,0,1:1:T|2:2:T|4:4:T"});
}

}  // namespace

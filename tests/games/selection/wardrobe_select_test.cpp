// The wardrobe selection on its real scene and content, with real drags:
// the answer log names exactly the clothes shown, the comment counts each
// right item once, taking off removes the item that came off, the result
// wait cannot reach the next level, odd level counts are clamped, and the
// answer log goes to the game context when the child leaves at the end.
#include "selection_fixture.h"

#include "games/selection/cc_answers.h"
#include "games/selection/gc_game_controller.h"
#include "games/weather/change_clothes_draggable_object_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "shell/item.h"

namespace {

using namespace selection_test;
using ChangeClothes::DraggableObjectView;
using GC = ChangeClothes::GCGameController;

GC& G() { return *GC::Instate.Get(); }
DraggableObjectView* Slot(int slot) { return G().spawnedItems.at(static_cast<size_t>(slot)).Get(); }
bool Right(int slot) { return G().curLevel->isAnswer[static_cast<size_t>(G().ItemOfSlot(slot))]; }
// The first slot (from `from`) whose item is (or is not) an answer.
int Find(bool right, int from = 0) {
  for (int s = from; s < static_cast<int>(G().spawnedItems.size()); ++s)
    if (Right(s) == right) return s;
  return -1;
}
void Begin() {
  Click("Canvas/IntroScreen/StartBtn");
  Step();
}
void PutOn(int slot) {
  ASSERT_GE(slot, 0);
  Drag(At(Slot(slot)->gameObject()), At(G().childOfClothes.Get()));
}
void TakeOff(int slot) { Drag(At(Slot(slot)->gameObject()), At(G().rightWardrobe.Get())); }
void Confirm() {
  Click("Canvas/MainScreen/Board/OkBtn");
  Step();
}
// Past the star's wait, onto the end screen.
void ToEnd() { Wait(G().screenTransitionTime + 0.1); }
std::vector<std::string> Entries(const std::string& log) {
  std::vector<std::string> out;
  for (size_t at = 0, bar; (bar = log.find('|', at)) != std::string::npos; at = bar + 1) out.push_back(log.substr(at, bar - at));
  return out;
}
std::string Field(const std::string& entry, int k) {
  size_t at = 0;
  for (int i = 0; i < k; ++i) at = entry.find(',', at) + 1;
  return entry.substr(at, entry.find(',', at) - at);
}

class WardrobeSelectTest : public SelectionTest {
 protected:
  // Routine 2's mini-game as the menu opens it when the teacher has chosen
  // the wardrobe selection.
  void Open(SceneHelper* context, bool easy, uint64_t seed) {
    context->chapter = 2;
    context->gameID = 1;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene("ChangeClothes_Select");
    Step(3);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "ChangeClothes_Select");
  }
};

TEST_F(WardrobeSelectTest, TheLogNamesTheClothesShownAndTheCommentCountsEachRightOneOnce) {
  // Over several draws, so a slot and the item in it differ.
  int differed = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    Open(MakeContext(), false, seed);
    Begin();
    ASSERT_EQ(G().spawnedItems.size(), 6u);
    const int right = Find(true), wrong = Find(false);
    ASSERT_GE(right, 0);
    ASSERT_GE(wrong, 0);
    for (int s = 0; s < 6; ++s) differed += G().ItemOfSlot(s) != s;
    // Hard asks for two: the right one first, then a wrong one.
    PutOn(right);
    PutOn(wrong);
    const std::string names = Slot(right)->item->name + " " + Slot(wrong)->item->name;
    Confirm();
    const std::vector<std::string> entries = Entries(G().answersLog->logString);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Field(entries[0], 0), "0");
    EXPECT_EQ(Field(entries[0], 1), names);
    EXPECT_EQ(Field(entries[0], 2), G().curLevel->correctAnswerStr);
    EXPECT_EQ(Field(entries[0], 4), "50");
    // Only the last item put on is judged: a wrong one, an empty star.
    Step();
    EXPECT_EQ(G().starImage->sprite, G().emptyStar);
    ToEnd();
    EXPECT_EQ(G().answersLog->starNum[0], 1);
    const std::string text = G().resultText->text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "你揀啱咗1樣嘢！");
  }
  EXPECT_GT(differed, 0);
}

TEST_F(WardrobeSelectTest, ARightLastItemShowsTheYellowStarAndTheWeathersExplanation) {
  Open(MakeContext(), true, 2);
  Begin();
  const std::string weather = G().curLevel->weather->name;
  PutOn(Find(true));
  Confirm();
  Step();
  EXPECT_EQ(G().starImage->sprite, G().yellowStar);
  ToEnd();
  EXPECT_EQ(G().answersLog->starNum[0], 1);
  const std::string why = weather == "熱" ? "天氣熱，要著涼爽啲，可以揀：" : "天氣" + weather + "，要著暖啲，可以揀：";
  EXPECT_EQ(G().resultText->text, "你揀啱咗1樣嘢！\n" + why + G().curLevel->correctAnswerStr);
  EXPECT_EQ(G().correctAnsChild->children().size(), 2u);  // every easy level has two answers
}

// The advice under the result follows what the child put on, not only the
// weather: a down coat on a cool day is too warm, a vest too cool.
TEST_F(WardrobeSelectTest, TheAdviceFollowsWhatTheChildWears) {
  struct Case {
    const char* weather;
    const char* wears;
    const char* advice;
  };
  const Case cases[] = {
      {"涼", "羽絨", "要著涼爽啲"}, {"涼", "背心", "要著暖啲"}, {"熱", "羽絨", "要著涼爽啲"}, {"凍", "短褲", "要著暖啲"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weather) + " " + c.wears);
    // The easy levels come in a drawn order: the seed that starts with this weather.
    bool found = false;
    for (uint64_t seed = 1; seed <= 40 && !found; ++seed) {
      Clean();
      ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
      Open(MakeContext(), true, seed);
      Begin();
      found = G().curLevel->weather->name == c.weather;
    }
    ASSERT_TRUE(found);
    int slot = -1;
    for (int s = 0; s < static_cast<int>(G().spawnedItems.size()); ++s)
      if (Slot(s)->item->name == c.wears) slot = s;
    ASSERT_GE(slot, 0);
    PutOn(slot);
    Confirm();
    ToEnd();
    const std::string text = G().resultText->text;
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "天氣" + std::string(c.weather) + "，" + c.advice + "，可以揀：" + G().curLevel->correctAnswerStr);
  }
}

TEST_F(WardrobeSelectTest, TakingOffRemovesTheItemThatCameOffAndAFullFigureRefusesMore) {
  Open(MakeContext(), false, 3);
  Begin();
  PutOn(0);
  PutOn(1);
  EXPECT_EQ(G().selectedItems, (std::vector<int>{0, 1}));
  PutOn(2);  // two asked for: refused, back in the wardrobe
  EXPECT_TRUE(Logged("Maxium answers reached"));
  EXPECT_EQ(Slot(2)->gameObject()->parent(), G().rightWardrobe.Get());
  EXPECT_EQ(Slot(2)->gameObject()->GetSiblingIndex(), 0);  // its place among the two left
  TakeOff(0);
  EXPECT_EQ(G().selectedItems, (std::vector<int>{1}));
  EXPECT_EQ(G().selectedItemID, 1);
  EXPECT_FALSE(G().okBtn->interactable);
  Confirm();  // a dimmed button does nothing; a call from elsewhere is refused
  G().SubmittAnswer();
  EXPECT_TRUE(Logged("Fewer answer than expected..."));
  EXPECT_TRUE(G().answersLog->logString.empty());
}

TEST_F(WardrobeSelectTest, ALateResultWaitLeavesTheNextLevelAloneAndASecondConfirmLogsNothing) {
  Open(MakeContext(), true, 4);
  Begin();
  PutOn(0);
  G().SubmittAnswer();
  G().SubmittAnswer();
  Step(2);
  G().EndLevel();  // the end screen before the star's wait is over
  Step();
  G().NextLevel();
  G().NextLevel();
  Step();
  EXPECT_EQ(G().currentLevelNumber, 1);
  EXPECT_EQ(Entries(G().answersLog->logString).size(), 1u);
  ToEnd();  // the first level's wait ends now
  EXPECT_EQ(G().ShownScreen(), 1);
  EXPECT_TRUE(ds::Find("Canvas/MainScreen"));
  EXPECT_FALSE(ds::Find("Canvas/EndScreen"));
}

TEST_F(WardrobeSelectTest, OddCountsAreClampedAndALevelWithoutAnAnswerIsStillLaidOut) {
  LoadAlone("ChangeClothes_Select", 5);
  ChangeClothes::CCLevels::EachLevel& level = *G().curLevel;
  level.itemNumber = 99;
  level.anwserNumber = 0;
  level.isAnswer.assign(level.items.size(), false);
  Begin();
  EXPECT_EQ(G().spawnedItems.size(), level.items.size());
  EXPECT_TRUE(Logged("has no answer item"));
  PutOn(0);  // one pick is asked for at least
  EXPECT_TRUE(G().okBtn->interactable);
}

TEST_F(WardrobeSelectTest, EveryLevelPlaysInANewOrderAndTheLogReachesTheContextOnlyAtTheEnd) {
  SceneHelper* context = MakeContext();
  Open(context, true, 6);
  ASSERT_EQ(G().levels, &G().levelObj->easyLevels);
  std::vector<std::string> order;
  for (const auto& l : *G().levels) order.push_back(l.weather->name);
  Begin();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("level " + std::to_string(k));
    EXPECT_EQ(G().curLevel->weather->name, order[static_cast<size_t>(k)]);
    EXPECT_EQ(TextAt("Canvas/MainScreen/Board/Weather/Label"), order[static_cast<size_t>(k)]);
    EXPECT_EQ(TextAt("Canvas/MainScreen/Board/Question"), G().curLevel->questionStr);
    bool answer = false;
    for (int s = 0; s < static_cast<int>(G().spawnedItems.size()); ++s) answer = answer || Right(s);
    EXPECT_TRUE(answer);
    PutOn(Find(k != 1));
    Confirm();
    ToEnd();
    EXPECT_EQ(ds::Find("Canvas/EndScreen/NextBtn") != nullptr, k < 2);  // hidden once the last level starts
    if (k < 2) Click("Canvas/EndScreen/NextBtn");
  }
  EXPECT_TRUE(context->log.empty());
  const std::string log = G().answersLog->logString;
  ASSERT_EQ(Entries(log).size(), 3u);
  Click("Canvas/EndScreen/BackBtn");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(context->log, log);
  EXPECT_EQ(Count(log, ",100|"), 2);
  EXPECT_EQ(Count(log, ",0|"), 1);
}

TEST_F(WardrobeSelectTest, LeavingBeforeTheEndHandsNothingOverAndNothingIsUploaded) {
  StartServer();
  SceneHelper* context = MakeContext("S1|Amy");
  Open(context, true, 8);
  Begin();
  PutOn(Find(true));
  Confirm();
  ToEnd();
  Click("Canvas/EndScreen/BackBtn");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  EXPECT_TRUE(context->log.empty());
  ASSERT_TRUE(StepUntilReal([] { return OutboxEmpty() && ds::Http::InFlight() == 0; }, 10));
  EXPECT_EQ(Records(), "");
}

}  // namespace

// The toilet queue played on its real scene with real drags: the levels,
// the queues' order, the answer numbering by the drawn sign pair, the
// refused drops, the record stored before the result's wait, and the
// record on a real school server.
#include "games/selection/children.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "selection_fixture.h"

namespace {

using namespace selection_test;
using ToiletGame::DraggableObjectView;

TG& G() { return *TG::Instate.Get(); }
DraggableObjectView* View(int id) { return G().spawnedItems.at(static_cast<size_t>(id)).Get(); }
bool IsGirl(int id) { return G().curLevel->items[static_cast<size_t>(id)]->isGirlOrBoy; }
ds::Object* Sign(bool ladies) {
  return ds::Find("Canvas/MainScreen/Play/ToiletIcons")->GetChild(G().currentLevelNumber)->GetChild(ladies ? 1 : 0);
}
ds::Object* Queue(bool ladies) {
  return ds::Find("Canvas/MainScreen/Play/DecidedQueue")->GetChild(G().currentLevelNumber)->GetChild(ladies ? 1 : 0);
}
// Figure `id` dragged onto a sign (or to a point with no sign).
void File(int id, bool ladies) {
  ASSERT_NE(View(id), nullptr);
  Drag(At(View(id)->gameObject()), At(Sign(ladies)));
}
void DragAway(int id) { Drag(At(View(id)->gameObject()), ds::Canvas::ReferenceToScreen({0, -470})); }
std::vector<int> IdsIn(ds::Object* queue) {
  std::vector<int> ids;
  for (const auto& c : queue->children()) ids.push_back(c->GetComponent<DraggableObjectView>()->id);
  return ids;
}
void Begin() {
  Click("Canvas/IntroScreen/StartBtn");
  Step();
}
void Confirm() {
  Click("Canvas/MainScreen/Play/OkBtn");
  Step();
}
// Every figure to its own toilet (`right`) or to the other one.
void FileAll(bool right) {
  for (int id = 0; id < static_cast<int>(G().spawnedItems.size()); ++id) {
    File(id, right == IsGirl(id));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class ToiletGameTest : public SelectionTest {};

TEST_F(ToiletGameTest, EveryFigureRightOrWrongGivesTheRecordTheStarsAndTheComment) {
  struct Case {
    bool easy, right;
    int figures;
    std::string comment;
  } cases[] = {
      {true, true, 4, "你幫4個小朋友排啱咗隊！"},
      {true, false, 4, "繼續努力!"},
      {false, true, 6, "你幫6個小朋友排啱咗隊！"},
      {false, false, 6, "繼續努力!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.easy ? "easy" : "hard") + (c.right ? ", right" : ", wrong"));
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext("S1|Amy");
    StartFromMenu(context, 6, c.easy, 21, "ToiletGame");
    ASSERT_TRUE(G().Playable());
    EXPECT_EQ(G().currentLevelNumber, c.easy ? 0 : 1);
    Begin();
    ASSERT_EQ(static_cast<int>(G().spawnedItems.size()), c.figures);
    FileAll(c.right);
    Confirm();
    // The record is there as soon as the result screen opens.
    const std::string record = context->log;
    const std::string head =
        std::string("G14,S1,") + (c.easy ? "0," : "1,") + std::to_string(c.right ? c.figures : 0) + ",";
    EXPECT_EQ(record.rfind(head, 0), 0u) << record;
    EXPECT_EQ(Count(record, c.right ? ":T" : ":F"), c.figures) << record;
    EXPECT_EQ(G().state, TG::State::Playing);
    Wait(G().screenTransitionTime + 0.1);
    EXPECT_TRUE(ds::Find("Canvas/EndScreen"));
    EXPECT_EQ(TextAt("Canvas/EndScreen/ResultText"), c.comment);
    // The correct queues on the end screen: girls at the ladies', boys at the gents'.
    int girls = 0;
    for (int id = 0; id < c.figures; ++id) girls += IsGirl(id) ? 1 : 0;
    EXPECT_EQ(ds::Find("Canvas/EndScreen/CorrectAnsQueue/LadiesQueue")->childCount(), girls);
    EXPECT_EQ(ds::Find("Canvas/EndScreen/CorrectAnsQueue/GentsQueue")->childCount(), c.figures - girls);
  }
}

TEST_F(ToiletGameTest, GentsQueueStandsInReverseFilingOrderAndEntriesNumberBySignPair) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 6, false, 13, "ToiletGame");
  Begin();
  const int a = G().ManQuestion() / 2;
  EXPECT_EQ(G().ManQuestion(), 2 * a);
  EXPECT_EQ(G().GirlQuestion(), 2 * a + 1);
  // Filing order: boys 1, 3, 5 at the gents', girl 0 also at the gents',
  // girls 2 and 4 at the ladies'.
  const std::vector<std::pair<int, bool>> order = {{1, false}, {0, false}, {3, false},
                                                   {2, true},  {5, false}, {4, true}};
  for (const auto& [id, ladies] : order) {
    ASSERT_EQ(IsGirl(id), id % 2 == 0) << "content: the girls have even ids";
    File(id, ladies);
  }
  EXPECT_EQ(IdsIn(Queue(false)), (std::vector<int>{5, 3, 0, 1}));
  EXPECT_EQ(IdsIn(Queue(true)), (std::vector<int>{2, 4}));
  EXPECT_EQ(G().selectedInGentsWC, (std::vector<int>{1, 0, 3, 5}));
  Confirm();
  const std::string m = std::to_string(2 * a), f = std::to_string(2 * a + 1);
  // answerNo is id + 1; a girl's entry starts with the ladies' number wherever she stood.
  EXPECT_EQ(G().AnswerDetail(), m + ":2:T|" + f + ":1:F|" + m + ":4:T|" + f + ":3:T|" + m + ":6:T|" + f + ":5:T");
  EXPECT_EQ(context->log,
            "G14,S1,1,5," + context->log.substr(11, context->log.find(',', 11) - 11) + "," + G().AnswerDetail());
  EXPECT_EQ(G().GetLog().substr(0, G().GetLog().find(',', 2)), "1,Ladies:小欣+小晴 Gents:小明+小美+小強+小傑");
  // The result columns: a girl in the wrong queue stands in the gents' column.
  EXPECT_EQ(ds::Find("Canvas/ResultScreen/ResultContainer/GentsColumn")->childCount(), 4);
  EXPECT_EQ(ds::Find("Canvas/ResultScreen/ResultContainer/LadiesColumn")->childCount(), 2);
}

TEST_F(ToiletGameTest, AQueuedFigureDroppedOnASignGoesHomeAndAFigureMovedOutCountsOnce) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 6, true, 17, "ToiletGame");
  Begin();
  ds::Button* ok = ds::Find("Canvas/MainScreen/Play/OkBtn")->GetComponent<ds::Button>();
  ds::Object* home = ds::Find("Canvas/MainScreen/Play/SelectionArea/Start0");
  const ds::Vector2 full = View(0)->gameObject()->GetChild(0)->rectTransform()->Size();
  // Girl 0 at the gents', out to empty space, then at the ladies'.
  File(0, false);
  EXPECT_EQ(View(0)->gameObject()->parent(), Queue(false));
  EXPECT_FLOAT_EQ(View(0)->gameObject()->GetChild(0)->rectTransform()->Size().x, full.x * 0.5f);
  DragAway(0);
  EXPECT_EQ(View(0)->gameObject()->parent(), home);
  EXPECT_FLOAT_EQ(View(0)->gameObject()->GetChild(0)->rectTransform()->Size().x, full.x);
  File(0, true);
  File(1, false);
  File(2, true);
  File(3, false);
  EXPECT_TRUE(ok->interactable);
  // A queued figure dropped on a sign: refused, home again, confirm off.
  File(3, true);
  EXPECT_TRUE(Logged("This item is already selected."));
  EXPECT_EQ(View(3)->gameObject()->parent(), home);
  EXPECT_FALSE(ok->interactable);
  EXPECT_EQ(G().selectedInGentsWC, std::vector<int>{1});
  G().SubmittAnswer();
  EXPECT_TRUE(Logged("Fewer answer than expected..."));
  File(3, false);
  Confirm();
  const std::string f = std::to_string(G().GirlQuestion()), m = std::to_string(G().ManQuestion());
  EXPECT_EQ(G().AnswerDetail(), f + ":1:T|" + m + ":2:T|" + f + ":3:T|" + m + ":4:T");
  EXPECT_EQ(G().TotalStar(), 4);
  EXPECT_EQ(Count(G().GetLog(), "|"), 1);
  // A second confirm changes nothing.
  G().SubmittAnswer();
  Step(2);
  EXPECT_EQ(Count(G().GetLog(), "|"), 1);
  EXPECT_EQ(context->log.substr(context->log.rfind(',') + 1), G().AnswerDetail());
}

TEST_F(ToiletGameTest, EndScreenFiguresDoNotMove) {
  MakeContext("S1|Amy");
  StartFromMenu(MakeContext(), 6, true, 3, "ToiletGame");
  Begin();
  FileAll(true);
  Confirm();
  Wait(G().screenTransitionTime + 0.1);
  ds::Object* queue = ds::Find("Canvas/EndScreen/CorrectAnsQueue/LadiesQueue");
  ds::Object* figure = queue->GetChild(0);
  const ds::Vector2 before = At(figure);
  Drag(before, ds::Canvas::ReferenceToScreen({0, -300}));
  EXPECT_EQ(figure->parent(), queue);
  EXPECT_EQ(At(figure).x, before.x);
  EXPECT_EQ(At(figure).y, before.y);
}

TEST_F(ToiletGameTest, DropsHitTheSignWhereItIsDrawnOnAnyScreenSize) {
  ds::Screen::SetSize(1280, 800);
  MakeContext("S1|Amy");
  SceneHelper* context = SceneHelper::sc.Get();
  StartFromMenu(context, 6, true, 5, "ToiletGame");
  Begin();
  File(1, false);
  File(0, true);
  EXPECT_EQ(G().selectedInGentsWC, std::vector<int>{1});
  EXPECT_EQ(G().selectedInLadiesWC, std::vector<int>{0});
  // Just outside the sign's edge: no filing.
  ds::Vector3 corners[4];
  Sign(false)->rectTransform()->GetWorldCorners(corners);
  Drag(At(View(2)->gameObject()), {corners[2].x + 3, corners[2].y + 3});
  EXPECT_EQ(G().selectedItems.size(), 2u);
}

TEST_F(ToiletGameTest, AFigureLetGoAnywhereOnTheQueueBoxAsDrawnIsFiled) {
  MakeContext("S1|Amy");
  StartFromMenu(SceneHelper::sc.Get(), 6, true, 5, "ToiletGame");
  Begin();
  // Points relative to the inner edge of each drawn queue box (canvas units).
  struct Case {
    bool ladies;
    float fromInnerEdge;  // > 0: inside the box, < 0: past its inner edge
    bool filed;
  };
  const Case cases[] = {{false, -3, false}, {true, -3, false}, {false, 25, true},
                        {true, 25, true},   {false, 2, true},   {true, 2, true}};
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ladies ? "ladies " : "gents ") + std::to_string(c.fromInnerEdge));
    ds::Vector3 corners[4];
    Queue(c.ladies)->rectTransform()->GetWorldCorners(corners);
    const float inner = c.ladies ? corners[0].x : corners[2].x;
    const float scale = ds::Canvas::ReferenceToScreen({1, 0}).x - ds::Canvas::ReferenceToScreen({0, 0}).x;
    const float x = inner + (c.ladies ? 1 : -1) * c.fromInnerEdge * scale;
    const float y = (corners[0].y + corners[2].y) / 2;
    const size_t before = G().selectedItems.size();
    Drag(At(View(id)->gameObject()), {x, y});
    EXPECT_EQ(G().selectedItems.size(), before + (c.filed ? 1 : 0));
    if (c.filed) ++id;
  }
}

TEST_F(ToiletGameTest, LeavingDuringTheResultWaitLosesNoRecordAndAGuestPostsNone) {
  StartServer();
  for (const bool guest : {true, false}) {
    SCOPED_TRACE(guest ? "guest" : "logged in");
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext(guest ? "" : "S9|Cy");
    if (guest) LoginController::instate->GuestLogin();
    StartFromMenu(context, 6, true, 31, "ToiletGame");
    Begin();
    FileAll(true);
    Confirm();
    const std::string record = context->log;
    G().Back2Menu();  // before the end screen
    Step(3);
    EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
    ASSERT_TRUE(StepUntilReal([] { return OutboxEmpty() && ds::Http::InFlight() == 0; }, 20));
    EXPECT_EQ(Records(), guest ? "" : record + "\n");
    if (!guest) {
      EXPECT_EQ(record.rfind("G14,S9,0,4,", 0), 0u) << record;
    }
  }
}

TEST_F(ToiletGameTest, WithoutTheMenuTheAuthoredDifficultyPlaysAndNoRecordIsMade) {
  LoadAlone("ToiletGame", 4);
  ASSERT_TRUE(TG::Instate);
  EXPECT_EQ(G().currentLevelNumber, 0);
  Begin();
  FileAll(true);
  Confirm();
  EXPECT_TRUE(Logged("played without the menu; no record"));
  EXPECT_TRUE(G().Record().empty());
  Wait(G().screenTransitionTime + 0.1);
  Click("Canvas/EndScreen/MenuBtn");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace

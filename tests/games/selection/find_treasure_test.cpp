// The treasure searches played on their real scenes with real taps: which
// level each difficulty plays, the exact game record, the refused picks,
// one record per visit, and the record on a real school server.
#include "platform/audio/headless_audio.h"
#include "selection_fixture.h"
#include "shell/item.h"

namespace {

using namespace selection_test;

// Plays the treasure searches by tapping through their scenes and checks what each visit leaves
// behind: sounds, screens, the answer log, the game record and its upload. The usual path is to
// make a context, start the scene from the menu, begin, pick items by index and confirm, after
// which the record stands in the context's log. The helpers reach the running search through one
// static instance, so a scene must be loaded before they are called. The record's last
// comma-separated field lists the picks as place:answerNo:T or F, joined by '|'.
FT& G() { return *FT::Instate.Get(); }
// A picked item's entry in spawnedItems becomes null, so picking the same id twice fails here; a
// test that wants the refusal calls SelectItem directly.
void Pick(int id) {
  ASSERT_LT(id, static_cast<int>(G().spawnedItems.size()));
  FindTreasure::ClickableObjectView* view = G().spawnedItems[static_cast<size_t>(id)].Get();
  ASSERT_NE(view, nullptr) << "item " << id << " is not in the item area";
  Tap(At(view->gameObject()->GetChild(0)));
}
// The items are read from spawnedItems only after this, with a frame run in between for the start
// to take effect.
void Begin() {
  Click("Canvas/IntroScreen/StartBtn");
  Step();
}
// Runs one frame after the press, so callers can read the context's log straight away.
void Confirm() {
  Click("Canvas/MainScreen/OkBtn");
  Step();
}
// A failed ASSERT leaves only the function it stands in, so the loop looks for a fatal failure
// itself and stops before the next pick. The calling test still carries on after the return.
void PickAll(const std::vector<int>& ids) {
  for (const int id : ids) {
    Pick(id);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class FindTreasureTest : public SelectionTest {};

// The files sounding now, oldest first.
std::vector<std::string> Sounding() {
  std::vector<std::string> files;
  // The cast is to a reference, so a backend other than the headless one throws instead of giving
  // an empty list.
  for (const auto& s : dynamic_cast<ds::HeadlessAudio&>(ds::AudioBackend::Current()).Playing()) {
    // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
    // is kept.
    files.push_back(s.path.substr(s.path.find_last_of('/') + 1));
  }
  return files;
}

TEST_F(FindTreasureTest, TheTitleAndTheQuestionAreHeardAndEveryPickIsHeardAndShown) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 1, true, 5, "FindTreasure");
  Step();
  EXPECT_EQ(Sounding(), std::vector<std::string>{"title.wav"});
  Begin();
  // The game screen: the start chime and the easy level's question.
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"start.wav", "question_easy.wav"}));
  // After this wait the start chime is no longer expected in the list, so the replayed question
  // must stand alone.
  Wait(4);
  Click("Canvas/MainScreen/QuestionBtn");
  EXPECT_EQ(Sounding(), std::vector<std::string>{"question_easy.wav"});
  Wait(8);
  Pick(0);
  Step();
  EXPECT_EQ(Sounding(), std::vector<std::string>{"correct.wav"});
  EXPECT_TRUE(ds::Find("Canvas/MainScreen/Feedback/Good"));
  Wait(1.5);
  EXPECT_FALSE(ds::Find("Canvas/MainScreen/Feedback/Good"));
  // Item 5 is a distractor in the easy level, so this pick covers the wrong sound and the other
  // feedback picture.
  Pick(5);
  Step();
  EXPECT_EQ(Sounding(), std::vector<std::string>{"wrong.wav"});
  EXPECT_TRUE(ds::Find("Canvas/MainScreen/Feedback/Try"));
  EXPECT_FALSE(ds::Find("Canvas/MainScreen/Feedback/Good"));
}

// The level numbers run against intuition: easy is level 1 with six items, hard is level 0 with
// eight. Both scenes are played at both levels, and only the game id at the head of the record
// tells the scenes apart.
TEST_F(FindTreasureTest, EasyPlaysLevelOneHardLevelZeroAndEachSceneReportsItsOwnId) {
  struct Case {
    int chapter;
    const char* scene;
    bool easy;
    int level;
    size_t items;
    const char* head;
  } cases[] = {
      {1, "FindTreasure", true, 1, 6, "G10,S1,1,4,"},
      {1, "FindTreasure", false, 0, 8, "G10,S1,0,4,"},
      {7, "FindTreasure_1", true, 1, 6, "G15,S1,1,4,"},
      {7, "FindTreasure_1", false, 0, 8, "G15,S1,0,4,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.easy ? " easy" : " hard"));
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext("S1|Amy");
    StartFromMenu(context, c.chapter, c.easy, 5, c.scene);
    ASSERT_TRUE(G().Playable());
    EXPECT_EQ(G().currentLevelNumber, c.level);
    Begin();
    ASSERT_EQ(G().spawnedItems.size(), c.items);
    Wait(1);
    PickAll({0, 1, 2, 3});
    Confirm();
    const std::string record = context->log;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(record.rfind(c.head, 0), 0u) << record;
    EXPECT_EQ(record.substr(record.rfind(',') + 1), "0:1:T|1:2:T|2:3:T|3:4:T");
    // The time follows the head directly, and stof stops at the comma after it. The one-second
    // wait sets the expected size, with room for the frames around the taps.
    const float seconds = std::stof(record.substr(std::string(c.head).size()));
    EXPECT_GT(seconds, 0.9f);
    EXPECT_LT(seconds, 1.5f);
  }
}

// Right picks are placed by item index first, then wrong ones take the free places in the order
// they were picked. Easy picks {5, 3, 4, 1}: items 3 and 1 go to places 3 and 1, item 5 fills
// place 0 and item 4 place 2, giving 0:6:F|1:2:T|2:5:F|3:4:T.
TEST_F(FindTreasureTest, RightPicksStandAtTheirIndexAndWrongOnesFillTheGapsInPickingOrder) {
  struct Case {
    bool easy;
    std::vector<int> picks;
    std::string detail;
    int stars;
    std::string comment;
  } cases[] = {
      // Hard: the distractors are items 4..7 with answerNo 5..8.
      {false, {0, 5, 2, 1}, "0:1:T|1:2:T|2:3:T|3:6:F", 3, "你揀啱咗3樣嘢！\n刷牙要用：牙刷+牙膏+漱口杯+毛巾"},
      {false, {7, 4, 6, 5}, "0:8:F|1:5:F|2:7:F|3:6:F", 0, "繼續努力!"},
      {false, {3, 6, 0, 2}, "0:1:T|1:7:F|2:3:T|3:4:T", 3, "你揀啱咗3樣嘢！\n刷牙要用：牙刷+牙膏+漱口杯+毛巾"},
      {true, {5, 3, 4, 1}, "0:6:F|1:2:T|2:5:F|3:4:T", 2, "你揀啱咗2樣嘢！\n刷牙要用：牙刷+牙膏+漱口杯+毛巾"},
  };
  for (const Case& c : cases) {
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext("S1|Amy");
    StartFromMenu(context, 1, c.easy, 9, "FindTreasure");
    Begin();
    PickAll(c.picks);
    Confirm();
    const std::string record = context->log;
    EXPECT_EQ(record.substr(record.rfind(',') + 1), c.detail);
    // Ten characters reach exactly through the star count, as in "G10,S1,0,3", which holds while
    // the student id has two characters and the count one digit.
    EXPECT_EQ(record.substr(0, 10), std::string("G10,S1,") + (c.easy ? "1," : "0,") + std::to_string(c.stars));
    // The stars of the result screen: one at every right pick.
    ds::Object* results = ds::Find("Canvas/ResultScreen/ResultContainer");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->childCount(), 4);
    Click("Canvas/ResultScreen/NextBtn");
    Step();
    EXPECT_EQ(TextAt("Canvas/EndScreen/ResultText"), c.comment);
    // starNum is indexed by level number, so the easy count is at 1 and the hard one at 0.
    EXPECT_EQ(G().answersLog->starNum[c.easy ? 1 : 0], c.stars);
  }
}

// With four picks there are only places 0 to 3, so a right item 5 has no place of its own index.
// Items 0 and 1 take theirs, item 5 takes place 2 as the lowest one free, and the wrong item 4
// gets place 3. Item 5 still counts as right, which makes three stars.
TEST_F(FindTreasureTest, ARightPickPastThePicksTakesTheLowestFreePlace) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 1, false, 3, "FindTreasure");
  Begin();
  // Content the search refuses, made after the start: item 5 counts as right.
  G().curLevel->isAnswer[5] = true;
  PickAll({5, 4, 0, 1});
  Confirm();
  const std::string record = context->log;
  EXPECT_EQ(record.substr(record.rfind(',') + 1), "0:1:T|1:2:T|2:6:T|3:5:F");
  EXPECT_EQ(record.substr(0, 10), "G10,S1,0,3");
}

TEST_F(FindTreasureTest, PicksAreRefusedPastTheCountAndTwiceAndOneConfirmScoresOnce) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 7, false, 4, "FindTreasure_1");
  Begin();
  ds::Button* ok = ds::Find("Canvas/MainScreen/OkBtn")->GetComponent<ds::Button>();
  Click("Canvas/MainScreen/OkBtn");  // nothing picked yet: refused, and the button is off
  EXPECT_FALSE(ok->interactable);
  EXPECT_EQ(G().state, FT::State::Playing);

  Pick(4);
  // The picked item leaves the item area and shows, not tappable, in the column.
  EXPECT_FALSE(G().spawnedItems[4]);
  ds::Object* column = ds::Find("Canvas/MainScreen/PickedPanel/RightColumn");
  ASSERT_EQ(column->childCount(), 1);
  Tap(At(column->GetChild(0)->GetChild(0)));
  EXPECT_EQ(G().selectedItems, std::vector<int>{4});
  // The tap in the column never reached the search, so the refusal of a repeated item is tried by
  // a direct call.
  G().SelectItem(4);
  EXPECT_TRUE(Logged("This item is already selected."));
  PickAll({0, 1});
  // Three of the four picks are made, so this confirm is refused and the button stays off until
  // the fourth.
  G().SubmittAnswer();
  EXPECT_TRUE(Logged("Fewer answer than expected..."));
  EXPECT_FALSE(ok->interactable);
  Pick(2);
  EXPECT_TRUE(ok->interactable);
  // Cleared so that the message looked for next can only come from the fifth pick.
  ds::Debug::ClearLines();
  Pick(3);
  EXPECT_TRUE(Logged("Maxium answers reached"));
  EXPECT_EQ(G().selectedItems, (std::vector<int>{4, 0, 1, 2}));

  // Two confirms in one frame and more later: one entry, one record.
  G().SubmittAnswer();
  G().SubmittAnswer();
  Step(2);
  G().SubmittAnswer();
  Step(2);
  // Each entry in the answer log holds one '|', so the count of bars is the count of entries.
  EXPECT_EQ(Count(G().GetLog(), "|"), 1) << G().GetLog();
  EXPECT_EQ(G().GetLog().substr(0, 2), "0,");
  EXPECT_EQ(ds::Find("Canvas/ResultScreen/ResultContainer")->childCount(), 4);
  // A repeated end must not fill the answer container again or queue a second record: four
  // children and one outbox entry are expected, not eight and two.
  G().EndLevel();
  G().EndLevel();
  Step(2);
  EXPECT_EQ(ds::Find("Canvas/EndScreen/CorrectAnsContainer")->childCount(), 4);
  EXPECT_EQ(DataController::instate->Outbox().Size(), 1u);
}

// Nothing is cleaned between the visits, since the second must find the log of the first. The
// context's log holds just the latest record, so each is copied before the next visit replaces it.
// In the second visit item 0 is not picked, and the wrong item 4 takes its place as 0:5:F.
TEST_F(FindTreasureTest, TwoVisitsAppendTwoEntriesAndEachRecordHoldsItsOwnPicks) {
  SceneHelper* context = MakeContext("S1|Amy");
  std::vector<std::string> records;
  for (const auto& picks : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 1, 2, 3}}) {
    StartFromMenu(context, 1, true, 6, "FindTreasure");
    Begin();
    PickAll(picks);
    Confirm();
    records.push_back(context->log);
    // The answer log is one record for the run: the visits add up.
    EXPECT_EQ(Count(G().GetLog(), "|"), static_cast<int>(records.size())) << G().GetLog();
    Click("Canvas/ResultScreen/NextBtn");
    Step();
    Click("Canvas/EndScreen/MenuBtn");
    Step(3);
    EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  }
  EXPECT_EQ(records[0].substr(records[0].rfind(',') + 1), "0:1:T|1:2:T|2:3:T|3:4:T");
  EXPECT_EQ(records[1].substr(records[1].rfind(',') + 1), "0:5:F|1:2:T|2:3:T|3:4:T");
}

// With no context there is no difficulty to choose by, so the scene keeps level 1 as authored. The
// missing record must not block the way through the result and end screens back to the menu.
TEST_F(FindTreasureTest, WithoutTheMenuTheAuthoredLevelPlaysNoRecordIsMadeAndTheChildCanLeave) {
  LoadAlone("FindTreasure", 2);
  ASSERT_TRUE(FT::Instate);
  EXPECT_EQ(G().currentLevelNumber, 1);
  Begin();
  PickAll({0, 1, 2, 3});
  Confirm();
  EXPECT_TRUE(G().Record().empty());
  EXPECT_TRUE(Logged("played without the menu; no record"));
  Click("Canvas/ResultScreen/NextBtn");
  Step();
  EXPECT_EQ(TextAt("Canvas/EndScreen/ResultText"), "你揀啱咗4樣嘢！\n刷牙要用：牙刷+牙膏+漱口杯+毛巾");
  Click("Canvas/EndScreen/MenuBtn");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(FindTreasureTest, ALoggedInChildsRecordReachesTheServerAndAGuestsDoesNot) {
  StartServer();
  // The guest goes first, so the empty server file cannot be confused with a record from the
  // logged-in child.
  for (const bool guest : {true, false}) {
    SCOPED_TRACE(guest ? "guest" : "logged in");
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    SceneHelper* context = MakeContext(guest ? "" : "S7|Bo");
    if (guest) LoginController::instate->GuestLogin();
    StartFromMenu(context, 7, false, 8, "FindTreasure_1");
    Begin();
    PickAll({0, 5, 1, 2});
    Confirm();
    Click("Canvas/ResultScreen/NextBtn");
    Step();
    // Both conditions are needed before reading the server's records: the outbox must be empty and
    // no request may still be under way. For the guest this keeps the empty result from being
    // merely an early look.
    ASSERT_TRUE(StepUntilReal([] { return OutboxEmpty() && ds::Http::InFlight() == 0; }, 20));
    if (guest) {
      EXPECT_EQ(Records(), "");
    } else {
      const std::string record = context->log;
      EXPECT_EQ(record.rfind("G15,S7,0,3,", 0), 0u) << record;
      EXPECT_EQ(record.substr(record.rfind(',') + 1), "0:1:T|1:2:T|2:3:T|3:6:F");
      // The server's whole content is compared, so a second copy of the record would fail as well.
      EXPECT_EQ(Records(), record + "\n");
    }
  }
}

// Goes back straight from the result screen, skipping the end screen, so the record must be posted
// without that step. The context outlives the search scene, which is why its log can still be read
// from the menu.
TEST_F(FindTreasureTest, LeavingFromTheResultScreenStillPostsTheRecordOnce) {
  StartServer();
  Clean();
  ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  SceneHelper* context = MakeContext("S7|Bo");
  StartFromMenu(context, 7, false, 8, "FindTreasure_1");
  Begin();
  PickAll({0, 5, 1, 2});
  Confirm();
  Click("Canvas/ResultScreen/BackButton");
  Step(3);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
  ASSERT_TRUE(StepUntilReal([] { return OutboxEmpty() && ds::Http::InFlight() == 0; }, 20));
  EXPECT_EQ(context->log.rfind("G15,S7,0,3,", 0), 0u) << context->log;
  EXPECT_EQ(Records(), context->log + "\n");
}

}  // namespace

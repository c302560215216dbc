/*
 * Plays the step-ordering scene with injected pointer events and checks the card row, the slots,
 * the score, the record, the sounds and the scan order. A typical test starts a routine with a
 * fixed seed, begins, drops cards on slots, confirms, and then reads the result from the running
 * game object. Cards and slots share one class: on a card `no` is its step, on a slot it is the
 * step last placed there, and a slot counts as filled when it has a sprite. Starting a routine
 * loads the scene again, so cards and slots are looked up anew after each start.
 */
#include <gtest/gtest.h>

#include "shell/record_text.h"

#include <algorithm>

#include "games/single/sorting_all_level.h"
#include "games/single/sorting_intro_picture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/event_system.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/ui.h"
#include "shell/menu_controller.h"
#include "shell/timer.h"
#include "sorting_game_fixture.h"

namespace {

using namespace sorting_test;

// Step counts of routines 1 to 9, indexed by chapter - 1. They are written out rather than read
// from the content, so a routine that gains or loses a step is noticed. The fixed orders of seven
// cards below also rely on routine 1 having 7.
constexpr int kSteps[9] = {7, 6, 6, 7, 8, 8, 7, 7, 7};

// Shown in the row (the row itself is hidden until the game starts).
bool InRow(const AnsDropController* c) { return c->gameObject()->activeSelf(); }

// Counts the marks by object name and passes over children that are already destroyed but still
// listed under the panel.
int Marks(const std::string& name) {
  int n = 0;
  for (const auto& ch : G().StarPanel->children())
    if (ch->name == name && !ch->IsDestroyed()) ++n;
  return n;
}

// The last field of the record. Its entries are parted by '|', not by commas, so the split keeps
// them together. An empty record gives an empty string, because Pieces returns at least one piece.
std::string Detail() { return Pieces(G().Record(), ',').back(); }

TEST_F(SortingGameTest, RowIsTheRoutineRotatedAndNeverStartsWithTheLastStep) {
  SceneHelper* context = MakeContext();
  for (int chapter = 1; chapter <= 9; ++chapter) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("routine " + std::to_string(chapter) + ", seed " + std::to_string(seed));
      StartFromMenu(context, chapter, false, seed);
      const int n = N();
      ASSERT_EQ(n, kSteps[chapter - 1]);
      const int r = G().Rotation();
      ASSERT_GE(r, 0);
      // A rotation of n - 1 would put the last step first, so n - 2 is the highest allowed. With 7
      // steps, rotation 5 gives the row 5, 6, 0, 1, 2, 3, 4.
      ASSERT_LE(r, n - 2);
      const SortingLevel& level = *G().sortingAllLevel->sortingLevels[static_cast<size_t>(chapter - 1)];
      const auto texts = Pieces(level.itemList, ',');
      ASSERT_NE(G().myChooseList[0]->no, n - 1);
      for (int k = 0; k < n; ++k) {
        const AnsDropController* choice = G().myChooseList[static_cast<size_t>(k)].Get();
        const int a = (r + k) % n;
        EXPECT_EQ(choice->id, k);
        EXPECT_EQ(choice->no, a);
        EXPECT_EQ(choice->sprite, level.sprites[static_cast<size_t>(a)]);
        EXPECT_EQ(choice->msg, texts[static_cast<size_t>(a)]);
        EXPECT_TRUE(InRow(choice));
        // Slots are numbered from 1, but the cards in the row from 0.
        EXPECT_EQ(Slot(k)->id, k + 1);
        EXPECT_EQ(Slot(k)->sprite, nullptr);
        EXPECT_FALSE(Slot(k)->islock);
      }
      // The correct order for the end screen, numbered from 1.
      const auto& shown = G().EndAnsPanel->children();
      // The end screen's cards are already there before the game has begun.
      ASSERT_EQ(static_cast<int>(shown.size()), n);
      for (int k = 0; k < n; ++k) {
        const auto* card = shown[static_cast<size_t>(k)]->GetComponent<AnsDropController>();
        EXPECT_EQ(card->id, k + 1);
        EXPECT_EQ(card->sprite, level.sprites[static_cast<size_t>(k)]);
        EXPECT_EQ(card->msg, texts[static_cast<size_t>(k)]);
      }
    }
  }
}

TEST_F(SortingGameTest, RotationZeroPlacedAsShownEarnsEveryStar) {
  SceneHelper* context = MakeContext();
  const uint64_t seed = SeedFor(0, context, 1, false);
  // Seeding again with the value found gives the same row, so the test starts from a known
  // rotation instead of the last scene of the search.
  StartFromMenu(context, 1, false, seed);
  Begin();
  EXPECT_EQ(G().state, Game::State::Playing);
  for (int k = 0; k < N(); ++k) EXPECT_EQ(G().myChooseList[static_cast<size_t>(k)]->no, k);
  // Each card goes to the slot above its place in the row.
  Arrange({0, 1, 2, 3, 4, 5, 6});
  Confirm();
  EXPECT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().starCount, 7);
  EXPECT_EQ(Marks("Star"), 7);
  EXPECT_EQ(Marks("StarMissed"), 0);
  // Each entry is slot, step placed there, and T or F, with slots and steps both counted from 0.
  EXPECT_EQ(Detail(), "0:0:T|1:1:T|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T");
  Step();
  EXPECT_EQ(G().resultTxt->text, "你得到7粒星！");
  EXPECT_TRUE(G().ResultScreen->activeSelf());
  EXPECT_FALSE(G().MainScreen->activeSelf());
  // The child's arrangement is what the result screen shows.
  EXPECT_EQ(G().ResultAnsPanel->childCount(), 7);
  // The slots have left the playing panel for the result panel, yet Slot(k) still finds them
  // through the game's own list, which the tap below uses.
  EXPECT_EQ(G().ansPanel->childCount(), 0);

  // The finished arrangement and the correct order are slots too; a tap on
  // them must not take their cards off.
  Tap(At(Slot(3)));
  EXPECT_NE(Slot(3)->sprite, nullptr);
  Click("Canvas/ResultScreen/ShowOrderBtn");
  EXPECT_EQ(G().state, Game::State::End);
  EXPECT_TRUE(G().EndScreen->activeSelf());
  const auto* shown = G().EndAnsPanel->GetChild(2)->GetComponent<AnsDropController>();
  Tap(At(shown));
  EXPECT_NE(shown->sprite, nullptr);
  // A card taken off a slot comes back to the row, so a hidden card 2 shows that the tap on the
  // correct order sent nothing back.
  EXPECT_FALSE(InRow(CardOf(2)));
  Click("Canvas/EndScreen/BackBtn");
  EXPECT_TRUE(ds::Debug::Contains("Going to back to Menu scene"));
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(SortingGameTest, EasyModeLocksTheEndsHidesTheirCardsAndScoresAtLeastTwo) {
  SceneHelper* context = MakeContext();
  // These routines have 7, 6, 8 and 7 steps, so both odd and even lengths are played.
  for (int chapter : {1, 2, 5, 9}) {
    for (uint64_t seed : {1u, 2u, 7u}) {
      SCOPED_TRACE("routine " + std::to_string(chapter) + ", seed " + std::to_string(seed));
      StartFromMenu(context, chapter, true, seed);
      const int n = N();
      for (int k = 0; k < n; ++k) {
        const bool end = k == 0 || k == n - 1;
        EXPECT_EQ(Slot(k)->islock, end);
        EXPECT_EQ(Slot(k)->sprite != nullptr, end);
        if (end) {
          EXPECT_EQ(Slot(k)->no, k);
        }
        EXPECT_EQ(InRow(CardOf(k)), !end) << "card of step " << k;
      }
      Begin();
      Tap(At(Slot(0)));
      Tap(At(Slot(n - 1)));
      EXPECT_EQ(Slot(0)->no, 0);
      EXPECT_NE(Slot(n - 1)->sprite, nullptr);
      // Had the tap emptied the locked slot, the card of step 0 would be showing in the row again.
      EXPECT_FALSE(InRow(CardOf(0)));
      // The middle filled the wrong way round: only the locked ends are right.
      std::vector<int> order(static_cast<size_t>(n));
      // With 6 steps, slots 1 to 4 get 4, 3, 2, 1 and just the two ends score. With 7, slots 1 to
      // 5 get 5, 4, 3, 2, 1, so slot 3 holds its own step and the score is 3. That is why the
      // check below asks for at least 2. The entries of the two ends stay 0, and Arrange skips
      // them because those slots are locked.
      for (int k = 1; k < n - 1; ++k) order[static_cast<size_t>(k)] = n - 1 - k;
      Arrange(order);
      Confirm();
      ASSERT_EQ(G().state, Game::State::Result);
      EXPECT_GE(G().starCount, 2);
      EXPECT_EQ(G().msg, "你得到" + std::to_string(G().starCount) + "粒星！");
      EXPECT_EQ(Pieces(G().Record(), ',')[2], "0");
    }
  }
}

TEST_F(SortingGameTest, HardModeWithNoSlotRightScoresZeroAndSaysKeepTrying) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 9, false, 5);
  const int n = N();
  for (int k = 0; k < n; ++k) {
    EXPECT_FALSE(Slot(k)->islock);
    EXPECT_TRUE(InRow(CardOf(k)));
  }
  Begin();
  std::vector<int> order;
  // Every slot gets the step after its own, and the last slot gets step 0, so none can be right.
  // The seed does not matter for this, since Put finds a card by its step and not by its place in
  // the row.
  for (int k = 0; k < n; ++k) order.push_back((k + 1) % n);
  Arrange(order);
  Confirm();
  EXPECT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(G().starCount, 0);
  // Zero stars has a message of its own instead of the routine's text with a 0 in it.
  EXPECT_EQ(G().msg, "繼續努力");
  EXPECT_EQ(Marks("StarMissed"), n);
  EXPECT_EQ(Marks("Star"), 0);
  EXPECT_EQ(Detail(), "0:1:F|1:2:F|2:3:F|3:4:F|4:5:F|5:6:F|6:0:F");
  const auto fields = Pieces(G().Record(), ',');
  EXPECT_EQ(fields[0], "G09");
  EXPECT_EQ(fields[2], "1");
  EXPECT_EQ(fields[3], "0");
}

// Nothing is scored, but the child hears and sees why for a moment.
TEST_F(SortingGameTest, ConfirmWithAnEmptySlotScoresNothingAndHintsWithASound) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 2, false, 3);
  Begin();
  Arrange({0, 1, 2, 3, 4});  // slot 6 stays empty
  Wait(1);
  ASSERT_TRUE(G().emptySlotHint);
  // The hint and its sound are checked as off before the press, so that what shows afterwards can
  // only come from the confirm.
  EXPECT_FALSE(G().emptySlotHint->activeSelf());
  ASSERT_TRUE(G().feedbackSound);
  EXPECT_FALSE(G().feedbackSound->IsPlaying());
  Confirm();
  EXPECT_EQ(G().state, Game::State::Playing);
  EXPECT_TRUE(G().timer->IsTiming());
  // An unscored confirm must leave no trace: play and clock go on, and neither the game nor the
  // context holds a record.
  EXPECT_TRUE(G().Record().empty());
  EXPECT_TRUE(context->log.empty());
  EXPECT_TRUE(G().emptySlotHint->activeSelf());
  EXPECT_TRUE(G().feedbackSound->IsPlaying());
  Wait(Game::kHintSeconds + 0.1);
  EXPECT_FALSE(G().emptySlotHint->activeSelf());
  // Filled, the confirm scores and the hint stays away.
  Put(5, 5);
  Wait(0.2);
  Confirm();
  EXPECT_EQ(G().state, Game::State::Result);
  EXPECT_FALSE(G().emptySlotHint->activeSelf());
}

// Two presses of 完成 in one frame, and a later bound call, score once:
// one set of marks, one record handed to the uploader.
TEST_F(SortingGameTest, ConfirmingTwiceScoresOnce) {
  SceneHelper* context = MakeContext("S1|Amy");
  StartFromMenu(context, 1, false, 4);
  Begin();
  Arrange({0, 1, 2, 3, 4, 5, 6});
  // The place is taken once, before the first press, so the second press lands on the same point
  // whatever the first one has changed on the screen.
  ds::Vector2 at = At(ds::Find("Canvas/MainScreen/ConfirmBtn"));
  // No frame runs between the two presses, so the second arrives before the scene has had an
  // update in which to react to the first.
  for (int i = 0; i < 2; ++i) {
    ds::EventSystem::Get().PointerDown(at);
    ds::EventSystem::Get().PointerUp(at);
  }
  Step();
  ASSERT_EQ(G().state, Game::State::Result);
  // Called directly, as a bound button would, when the state is already Result. It must add no
  // second set of marks and no second record.
  G().FinishGame();
  Step();
  EXPECT_EQ(G().starCount, 7);
  EXPECT_EQ(Marks("Star"), 7);
  EXPECT_EQ(Marks("StarMissed"), 0);
  EXPECT_EQ(G().msg, "你得到7粒星！");
  ASSERT_TRUE(DataController::instate);
  // A stored login is used in this test so that the record reaches the outbox, where a second
  // scoring would show as a size of 2.
  EXPECT_EQ(DataController::instate->Outbox().Size(), 1u);
}

// The ends easy mode placed for the child look unlike the cards the child
// placed: shaded, with a lock.
TEST_F(SortingGameTest, TheLockedEndsLookDifferentFromPlacedCards) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 1, true, 2);
  Begin();
  // Slot 1 is filled but not locked, which shows that the lock picture follows the lock and not
  // merely the presence of a card.
  Put(1, 1);
  Wait(0.2);
  const int n = N();
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    ASSERT_TRUE(Slot(k)->LockObj);
    EXPECT_EQ(Slot(k)->LockObj->activeSelf(), k == 0 || k == n - 1);
  }
  EXPECT_NE(Slot(1)->sprite, nullptr);
  // Hard mode locks nothing.
  StartFromMenu(context, 1, false, 2);
  for (int k = 0; k < N(); ++k) EXPECT_FALSE(Slot(k)->LockObj->activeSelf());
}

// The game's title is the menu entry that opened it.
TEST_F(SortingGameTest, EveryRoutineIsTitledAsItsMenuEntry) {
  SceneHelper* context = MakeContext();
  for (int chapter = 1; chapter <= 9; ++chapter) {
    StartFromMenu(context, chapter, true, 1);
    Step();
    EXPECT_EQ(G().titleTxt->text, MenuController::gameTitleName[static_cast<size_t>(chapter - 1)]) << chapter;
  }
}

TEST_F(SortingGameTest, DropOnAFilledSlotSendsItsCardBackToTheRow) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 1, false, 4);
  Begin();
  Put(3, 2);
  Wait(0.2);
  EXPECT_FALSE(InRow(CardOf(3)));
  Put(5, 2);
  EXPECT_EQ(Slot(2)->no, 5);
  EXPECT_EQ(Slot(2)->msg, "沖乾淨牙刷");
  // The replaced card is back at once, while the card just dropped leaves the row only after a
  // short delay, hence the wait before that is checked.
  EXPECT_TRUE(InRow(CardOf(3)));
  Wait(0.2);
  EXPECT_FALSE(InRow(CardOf(5)));
  // The delayed hiding must touch the newly dropped card alone, so card 3 has to be still in the
  // row after the wait.
  EXPECT_TRUE(InRow(CardOf(3)));
}

TEST_F(SortingGameTest, DropOnALockedSlotReplacesItsCardAndTheLockedStepComesBack) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 3, true, 2);
  Begin();
  Put(2, 0);
  EXPECT_EQ(Slot(0)->no, 2);
  EXPECT_EQ(Slot(0)->msg, "一條鞋帶屈個圈");
  // The lock stops taps but not drops: the slot takes the new card and stays locked. Arrange
  // therefore has to skip locked slots, or it would replace the cards that easy mode placed.
  EXPECT_TRUE(Slot(0)->islock);
  Wait(0.2);
  EXPECT_TRUE(InRow(CardOf(0)));
  EXPECT_FALSE(InRow(CardOf(2)));
  // Still locked: a tap does not take the new card off either.
  Tap(At(Slot(0)));
  EXPECT_EQ(Slot(0)->no, 2);
  EXPECT_NE(Slot(0)->sprite, nullptr);
}

TEST_F(SortingGameTest, TapOnASlotEmptiesOnlyAFilledUnlockedOne) {
  struct Case {
    const char* what;
    bool easy;
    int slot;
    int put;  // step dropped on it first, or -1
    bool emptied;
  };
  const Case cases[] = {
      {"locked", true, 0, -1, false},
      {"empty", false, 3, -1, false},
      {"filled", false, 3, 4, true},
  };
  SceneHelper* context = MakeContext();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartFromMenu(context, 4, c.easy, 6);
    Begin();
    if (c.put >= 0) {
      Put(c.put, c.slot);
      Wait(0.2);
    }
    const int noBefore = Slot(c.slot)->no;
    const bool hadPicture = Slot(c.slot)->sprite != nullptr;
    std::vector<bool> rowBefore;
    for (const auto& card : G().myChooseList) rowBefore.push_back(InRow(card.Get()));
    dstest::Settle(At(Slot(c.slot)));  // a later tap, not a double tap's second
    Tap(At(Slot(c.slot)));
    // Emptying a slot clears its picture and text but leaves `no` as it was. In the filled case
    // slot 3 still says 4 afterwards, so code that asks whether a slot is filled must look at the
    // sprite.
    EXPECT_EQ(Slot(c.slot)->no, noBefore);  // the number stays either way
    if (c.emptied) {
      EXPECT_EQ(Slot(c.slot)->sprite, nullptr);
      EXPECT_EQ(Slot(c.slot)->textmsg->text, "");
      EXPECT_TRUE(InRow(CardOf(c.put)));
      Step();
      // Back in its own place: the row is in row order again.
      const AnsDropController* card = CardOf(c.put);
      const int place = card->id;
      // Cards with a lower id must lie further left than the returned card. The frame before this
      // gives the row time to be laid out again.
      for (const auto& other : G().myChooseList)
        if (InRow(other.Get()) && other->id < place) {
          EXPECT_LT(At(other.Get()).x, At(card).x);
        }
    } else {
      EXPECT_EQ(Slot(c.slot)->sprite != nullptr, hadPicture);
      std::vector<bool> rowAfter;
      for (const auto& card : G().myChooseList) rowAfter.push_back(InRow(card.Get()));
      EXPECT_EQ(rowAfter, rowBefore);
    }
  }
}

TEST_F(SortingGameTest, CardLetGoOutsideEverySlotReturnsToItsPlaceATenthLater) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 7, false, 8);
  Begin();
  AnsDropController* card = CardOf(2);
  const ds::Vector2 home = At(card);
  const ds::Vector2 away = ds::Canvas::ReferenceToScreen({820, 470});  // beside the title: no slot
  // The finger stays down after this call, so the checks up to the release see the card while it
  // is held.
  DragHold(home, away);
  EXPECT_NEAR(At(card).x, away.x, 1);  // it follows the finger
  EXPECT_TRUE(G().isDrag);
  // Drawn above everything else while held.
  const auto& drawn = ds::Ui::GraphicsInDrawOrder();
  ASSERT_FALSE(drawn.empty());
  bool topIsCard = false;
  // The graphic drawn last may be a child of the card, such as its text, so the search climbs
  // through the parents until it meets the card.
  for (const ds::Object* o = drawn.back().graphic->gameObject(); o; o = o->parent())
    topIsCard = topIsCard || o == card->gameObject();
  EXPECT_TRUE(topIsCard);
  Release(away);
  EXPECT_FALSE(G().isDrag);
  for (int k = 0; k < N(); ++k) EXPECT_EQ(Slot(k)->sprite, nullptr);
  // The two waits lie on either side of the tenth of a second: at 0.05 the card has not moved yet,
  // at 0.15 it is home.
  Wait(0.05);
  EXPECT_TRUE(InRow(card));
  EXPECT_NEAR(At(card).x, away.x, 1);  // still where it was let go
  Wait(0.1);
  EXPECT_TRUE(InRow(card));
  EXPECT_NEAR(At(card).x, home.x, 1);
  EXPECT_NEAR(At(card).y, home.y, 1);

  // A card let go on a slot leaves the row at the same moment instead.
  Put(2, 4);
  // The drop fills the slot at once, but the card itself stays visible until the same delay has
  // passed.
  EXPECT_TRUE(InRow(card));
  Wait(0.15);
  EXPECT_FALSE(InRow(card));
  EXPECT_EQ(Slot(4)->no, 2);
}

TEST_F(SortingGameTest, TheCardsAreBigAndTheLongestRoutineFitsOnTheScreen) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 5, false, 1);  // eight steps
  Begin();
  Step();
  const float scale = ds::Canvas::ScaleFactor();
  float lastRight = -1;
  for (const auto& list : {G().myAnsList, G().myChooseList}) {
    // Slots and cards are two separate rows, so the right edge starts afresh for each. Otherwise
    // the first card would be compared with the last slot.
    lastRight = -1;
    for (const auto& card : list) {
      ds::Vector3 c[4];
      card->rectTransform()->GetWorldCorners(c);
      // Corners 0 and 2 are opposite, and their distance is in screen pixels. Divided by the scale
      // factor it is in the canvas's reference units, so the minimum of 200 holds at any window
      // size.
      EXPECT_GE((c[2].x - c[0].x) / scale, 200);
      EXPECT_GE((c[2].y - c[0].y) / scale, 200);
      EXPECT_GE(c[0].x, 0);
      EXPECT_LE(c[2].x, ds::Screen::width);
      EXPECT_GT(c[0].x, lastRight);  // one row, no overlap
      lastRight = c[2].x;
    }
  }
}

TEST_F(SortingGameTest, WithoutAContextRoutineOneIsPlayedEasyAndNothingIsRecorded) {
  LoadAlone(9);
  EXPECT_EQ(G().chapter, 1);
  EXPECT_TRUE(G().isEasy);
  EXPECT_TRUE(Slot(0)->islock);
  Step();
  EXPECT_EQ(G().titleTxt->text, "我要刷牙");
  Begin();
  Arrange({0, 1, 2, 3, 4, 5, 6});
  Confirm();
  EXPECT_EQ(G().state, Game::State::Result);
  // The game is scored to the end as usual; without a context it just leaves the record empty.
  EXPECT_TRUE(G().Record().empty());
}

// A routine made in the test, on pictures of the real content.
std::shared_ptr<SortingAllLevel> OneRoutine(const std::string& resultMsg, const std::string& items, int steps) {
  auto level = std::make_shared<SortingLevel>();
  level->title = "測試";
  level->rule = "排好佢";
  level->Resultmsg = resultMsg;
  level->itemList = items;
  for (int s = 1; s <= steps; ++s) {
    std::string error;
    level->sprites.push_back(ds::Assets::Load<ds::Sprite>("pictures/steps/r1_s" + std::to_string(s) + ".png", error));
  }
  auto all = std::make_shared<SortingAllLevel>();
  all->sortingLevels.push_back(level);
  return all;
}

TEST_F(SortingGameTest, ResultMessageHasEveryStarReplaced) {
  struct Case {
    const char* resultMsg;
    const char* shown;
  };
  const Case cases[] = {
      {"*粒星！*粒都啱，好嘢*", "2粒星！2粒都啱，好嘢2"},
      {"做得好", "做得好"},
      {"**", "22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resultMsg);
    // Each case starts in a cleaned world with the content installed again, so that no scene or
    // routine of the case before is left in it.
    Clean();
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    ASSERT_TRUE(ds::SceneManager::LoadNow("AllSortingGame"));
    // Two steps, texts beyond the second never shown; an empty text kept.
    G().sortingAllLevel = OneRoutine(c.resultMsg, "甲,,丙", 2);
    Step(3);
    ASSERT_EQ(N(), 2);
    EXPECT_EQ(G().Rotation(), 0);  // two steps: the only rotation allowed
    EXPECT_EQ(G().itemTitleList, (std::vector<std::string>{"甲", "", "丙"}));
    Begin();
    // Without a context the game is easy, and with two steps both slots are ends and thus locked.
    // Arrange places nothing here, and the confirm scores the two cards that are already there.
    Arrange({0, 1});
    EXPECT_EQ(Slot(1)->msg, "");
    Confirm();
    EXPECT_EQ(G().starCount, 2);
    EXPECT_EQ(G().msg, c.shown);
  }
}

TEST_F(SortingGameTest, RecordHasTheMenuChoicesGameIdAndOneDetailEntryPerStep) {
  SceneHelper* context = MakeContext();
  for (int chapter = 1; chapter <= 9; ++chapter) {
    SCOPED_TRACE("routine " + std::to_string(chapter));
    const bool easy = chapter % 2 == 0;
    StartFromMenu(context, chapter, easy, static_cast<uint64_t>(chapter));
    EXPECT_EQ(context->realid, chapter - 1);
    Begin();
    // Gives the clock a known minimum, which the check for at least 2 seconds below relies on.
    Wait(2);
    // The cards left in the row, in row order, onto the slots still free.
    std::vector<int> order(static_cast<size_t>(N()));
    size_t next = 0;
    for (const auto& card : G().myChooseList) {
      while (next < order.size() && Slot(static_cast<int>(next))->islock) ++next;
      // The bound is tested again because skipping a locked last slot can move `next` past the
      // end. For 6 steps in easy mode and rotation 2, the row shows 2, 3, 4, 1, which go to slots
      // 1 to 4.
      if (InRow(card.Get()) && next < order.size()) order[next++] = card->no;
    }
    Arrange(order);
    Confirm();
    ASSERT_EQ(G().state, Game::State::Result);
    EXPECT_EQ(context->log, G().Record());
    const auto fields = Pieces(context->log, ',');
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0], "G0" + std::to_string(chapter));
    EXPECT_EQ(fields[1], "");  // nobody logged in
    EXPECT_EQ(fields[2], easy ? "0" : "1");
    EXPECT_EQ(fields[3], std::to_string(G().starCount));
    EXPECT_EQ(fields[4], shell::SecondsText(G().timer->time));
    EXPECT_GE(G().timer->time, 2.0f);
    const auto entries = Pieces(fields[5], '|');
    ASSERT_EQ(static_cast<int>(entries.size()), N());
    int right = 0;
    for (int k = 0; k < N(); ++k) {
      const auto parts = Pieces(entries[static_cast<size_t>(k)], ':');
      ASSERT_EQ(parts.size(), 3u) << entries[static_cast<size_t>(k)];
      EXPECT_EQ(parts[0], std::to_string(k));
      EXPECT_EQ(parts[1], std::to_string(Slot(k)->no));
      EXPECT_EQ(parts[2], Slot(k)->no == k ? "T" : "F");
      right += parts[2] == "T";
    }
    // The number of T entries must equal the stars, so the detail and the score in one record
    // cannot disagree.
    EXPECT_EQ(right, G().starCount);
  }
}

TEST_F(SortingGameTest, ARoutineThatCannotBePlayedBuildsNoCardsAndRecordsNothing) {
  SceneHelper* context = MakeContext();
  context->chapter = 1;
  // Loaded directly and not through StartFromMenu, which would already run Start before the
  // routine could be exchanged.
  ASSERT_TRUE(ds::SceneManager::LoadNow("AllSortingGame"));
  G().sortingAllLevel = OneRoutine("*", "甲", 1);  // one step: nothing to order
  Step(3);
  EXPECT_TRUE(ds::Debug::Contains("cannot be played"));
  EXPECT_TRUE(G().myAnsList.empty());
  Begin();
  Confirm();
  // With no slots built, a confirm must not pass as a finished game with everything right, so the
  // state stays Playing.
  EXPECT_EQ(G().state, Game::State::Playing);
  EXPECT_TRUE(context->log.empty());
}

TEST_F(SortingGameTest, TheTitleIsSpokenOnTheIntroAndAStepWhenItsCardIsPressed) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 6, false, 3);
  const auto* voice = G().GetComponent<ds::AudioSource>();
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(voice->clip, nullptr);
  EXPECT_EQ(voice->clip->path, "sounds/narration/r6_title.wav");
  EXPECT_TRUE(voice->IsPlaying());
  // The routine's picture for those who cannot read the title.
  const auto* picture = ds::Find("Canvas/IntroScreen/Picture")->GetComponent<ds::Image>();
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_EQ(picture->sprite->path, "pictures/menu/r6.png");
  // Long enough for the title to end by itself, so the listen button is what starts it again.
  Wait(3);
  EXPECT_FALSE(voice->IsPlaying());
  Click("Canvas/IntroScreen/ListenBtn");
  EXPECT_TRUE(voice->IsPlaying());
  Begin();
  for (int step : {4, 0}) {
    Press(At(CardOf(step)));
    // The voice starts on the press, before the release. The clip files count steps from 1, so
    // step 4 plays r6_s5.wav.
    EXPECT_EQ(voice->clip->path, "sounds/narration/r6_s" + std::to_string(step + 1) + ".wav");
    EXPECT_TRUE(voice->IsPlaying());
    Release(At(CardOf(step)));
  }
  // A slot says nothing: it is not a card in the hand.
  Put(2, 0);
  Wait(3);
  Tap(At(Slot(0)));
  // The clip is still the one from picking up card 2, and it is silent: the tap on the slot
  // neither changed nor replayed it.
  EXPECT_EQ(voice->clip->path, "sounds/narration/r6_s3.wav");
  EXPECT_FALSE(voice->IsPlaying());
}

}  // namespace

// Switch scanning on the playing screen: the way back, the slots left to
// right, the tray's cards in their row order, then the confirm button.
TEST_F(SortingGameTest, ScanningReachesEveryControlOfThePlayingScreenInReadingOrder) {
  SceneHelper* context = MakeContext();
  StartFromMenu(context, 1, true, 7);
  Begin();
  Step(2);
  std::vector<ds::Object*> want{ds::Find("Canvas/MainScreen/BackBtn")};
  // Routine 1 has 7 slots, and all of them are expected in the scan, the two locked ones included.
  for (int k = 0; k < 7; ++k) want.push_back(Slot(k)->gameObject());
  std::vector<ds::Object*> cards;
  for (const auto& c : ds::Find("Canvas/MainScreen/ChoosePanel")->children())
    if (c->activeSelf()) cards.push_back(c.get());
  // The order of the panel's children need not be the order on the screen, so the visible cards
  // are sorted by the x of their centres. Easy mode hides two cards, which leaves 5 and makes 14
  // controls in all.
  std::sort(cards.begin(), cards.end(),
            [](ds::Object* a, ds::Object* b) { return ds::Ui::ScreenCenter(a).x < ds::Ui::ScreenCenter(b).x; });
  want.insert(want.end(), cards.begin(), cards.end());
  want.push_back(ds::Find("Canvas/MainScreen/ConfirmBtn"));
  EXPECT_EQ(ds::SwitchScan::Get().Controls(), want);
}

// The building blocks the games share: the play-time counter, the records,
// a step-game level and the pointer-event forwarder.
#include <sstream>

#include "platform/audio/audio_clip.h"
#include "platform/backend/headless/runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"
#include "shell/comments.h"
#include "shell/draggable_trigger.h"
#include "shell/item.h"
#include "shell/resource.h"
#include "shell/sound_data.h"
#include "shell/timer.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

// Drives the shared building blocks inside a running world and reads back what they did. The
// Blocks scene is loaded for each test, and its loader fills this probe's registered fields by
// name, so no test assigns them. Input tests run a small playscript through the headless runner;
// the handlers bound in the scene call Note, which leaves a trail of words and event positions to
// compare. Timer tests instead build their own object and advance it by frames of a chosen length.
struct ShellBlocksProbe : ds::Component {
  std::shared_ptr<General::Item> item, sameItem, other;
  std::shared_ptr<SoundData> sounds, shortSounds;
  std::shared_ptr<General::Comments> comments;
  std::string notes;
  void Note(std::string what) {
    notes += (notes.empty() ? "" : " ") + what;
    // A bound handler reads the event it was called for.
    if (const ds::PointerEventData* e = PointerEventTrigger::Current()) seenAt.push_back(e->position);
  }
  // Holds one position for each note made while an event was being forwarded, in call order, so
  // index 5 belongs to the sixth word in notes.
  std::vector<ds::Vector2> seenAt;
};
// The strings are the names scene data uses to reach the type, its fields and its method, so
// renaming one here breaks the link with the Blocks scene even though the code still compiles.
const auto probeReg = ds::Register<ShellBlocksProbe>("ShellBlocksProbe")
                          .Field("item", &ShellBlocksProbe::item)
                          .Field("sameItem", &ShellBlocksProbe::sameItem)
                          .Field("other", &ShellBlocksProbe::other)
                          .Field("sounds", &ShellBlocksProbe::sounds)
                          .Field("shortSounds", &ShellBlocksProbe::shortSounds)
                          .Field("comments", &ShellBlocksProbe::comments)
                          .Method("Note", &ShellBlocksProbe::Note);

// A game that starts its timer in its own Start, before the timer's.
struct EagerGame : ds::Component {
  // Needs a Timer on the same object by the time Start runs, not when this component is added. The
  // test relies on that by adding the timer second.
  void Start() override { GetComponent<General::Timer>()->StartTiming(); }
};
const auto eagerReg = ds::Register<EagerGame>("ShellEagerGame");

// A game component beside a PointerEventTrigger: it gets the events itself too.
struct ShellGamePiece : ds::Component,
                        ds::IPointerDownHandler,
                        ds::IPointerUpHandler,
                        ds::IPointerClickHandler,
                        ds::IBeginDragHandler,
                        ds::IDragHandler,
                        ds::IDropHandler,
                        ds::IEndDragHandler {
  std::string own;
  // Keeps the words apart with single spaces, in the same format as the probe's notes, so one
  // expected string can be compared with both.
  void Note(const char* what) { own += (own.empty() ? "" : " ") + std::string(what); }
  void OnPointerDown(ds::PointerEventData&) override { Note("down"); }
  void OnPointerUp(ds::PointerEventData&) override { Note("up"); }
  void OnPointerClick(ds::PointerEventData&) override { Note("click"); }
  void OnBeginDrag(ds::PointerEventData&) override { Note("begin"); }
  void OnDrag(ds::PointerEventData&) override { Note("drag"); }
  void OnDrop(ds::PointerEventData&) override { Note("drop"); }
  void OnEndDrag(ds::PointerEventData&) override { Note("end"); }
};
const auto pieceReg = ds::Register<ShellGamePiece>("ShellGamePiece");

class ShellBlocks : public ShellTest {
 protected:
  // The order matters: content must be installed before its scene can load, and the probe exists
  // only once the scene does. A failed ASSERT here makes the test framework skip the test body, so
  // tests may use probe without checking it.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(ds::Content::Install(DS_FIXTURES "/shell"));
    ASSERT_TRUE(ds::SceneManager::LoadNow("Blocks"));
    Step();
    probe = ds::Find("Canvas")->GetComponent<ShellBlocksProbe>();
    ASSERT_NE(probe, nullptr);
  }
  static General::Timer* NewTimer() {
    return ds::World::Get().Create("Game")->AddComponent<General::Timer>();
  }
  // Owned by the world, not by the fixture; it is good only while the Blocks scene stays loaded.
  ShellBlocksProbe* probe = nullptr;
};

TEST_F(ShellBlocks, ATimerNeverStartedStaysAtZero) {
  General::Timer* t = NewTimer();
  Step(120);
  EXPECT_EQ(t->time, 0.0f);
  EXPECT_FALSE(t->IsTiming());
}

// Quarter-second frames add up exactly in binary floating point, which is why the times can be
// compared with EXPECT_EQ. With frames of 1/60 s the sums would carry rounding errors.
TEST_F(ShellBlocks, TimerCountsResetsAndContinuesAfterAPause) {
  General::Timer* t = NewTimer();
  // Lets one frame pass first, so the timer is already started up when StartTiming is called; the
  // next test covers the opposite order.
  Step();
  t->StartTiming();
  Step(4, 0.25);
  EXPECT_EQ(t->time, 1.0f);
  t->Reset();  // while running: from zero, still counting
  EXPECT_EQ(t->time, 0.0f);
  Step(2, 0.25);
  EXPECT_EQ(t->time, 0.5f);
  t->Pause();
  Step(8, 0.25);
  EXPECT_EQ(t->time, 0.5f);
  t->StartTiming();
  Step(1, 0.25);
  EXPECT_EQ(t->time, 0.75f);
  // Stop keeps the time, as Pause does: the four frames after it add nothing, and one more frame
  // after StartTiming takes 0.75 to 1.0. Only Reset goes back to zero.
  t->Stop();
  Step(4, 0.25);
  t->StartTiming();
  Step(1, 0.25);
  EXPECT_EQ(t->time, 1.0f);
}

TEST_F(ShellBlocks, ATimerStartedInTheGamesOwnStartKeepsRunning) {
  ds::Object* game = ds::World::Get().Create("Game");
  game->AddComponent<EagerGame>();
  // Added after the game, so the game's Start comes first. If the timer's own start-up cleared its
  // running state, the early StartTiming would be lost.
  auto* t = game->AddComponent<General::Timer>();
  Step(2, 0.25);
  EXPECT_TRUE(t->IsTiming());
  // Two frames of 0.25 s give 0.5, so the very frame in which the game's Start ran is counted too.
  EXPECT_EQ(t->time, 0.5f);
}

TEST_F(ShellBlocks, RecordsAreReadWithTheirDefaultsAndShared) {
  ASSERT_TRUE(probe->item && probe->other);
  EXPECT_EQ(probe->item->name, "杯");
  EXPECT_EQ(probe->item->sorting, 1);  // not authored
  EXPECT_FALSE(probe->item->correct);
  EXPECT_EQ(probe->item->answerNo, 0);
  EXPECT_EQ(probe->item->image, nullptr);
  EXPECT_EQ(probe->item.get(), probe->sameItem.get());  // one record, never a copy
  EXPECT_EQ(probe->other->sorting, 3);
  EXPECT_TRUE(probe->other->correct);
  EXPECT_EQ(probe->other->answerNo, 2);
  ASSERT_TRUE(probe->other->image);
  EXPECT_EQ(probe->other->image->path, "pictures/step1.png");

  ASSERT_TRUE(probe->sounds);
  const char* names[] = {"start", "end", "correct", "wrong"};
  for (int i = 0; i < 4; ++i) {
    // The cast ties this loop to the enumerator order: 0 must be start and 3 wrong. Clip i lasts
    // 0.1 * (i + 1) s, from 0.1 s for start to 0.4 s for wrong, so a swapped pair fails on length
    // as well as on name.
    auto clip = probe->sounds->Clip(static_cast<SoundData::Type>(i));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, names[i]);
    EXPECT_NEAR(clip->length, 0.1f * static_cast<float>(i + 1), 1e-4);
  }
  // Asking a record for a clip it does not have gives null, so callers have to check before they
  // play it.
  EXPECT_EQ(probe->shortSounds->Clip(SoundData::Type::Wrong), nullptr);

  ASSERT_TRUE(probe->comments);
  EXPECT_EQ(probe->comments->comments, (std::vector<std::string>{"做得好！你有*粒星", "再試一次"}));

  const Resource* level = ds::Find("Canvas/Level")->GetComponent<Resource>();
  ASSERT_TRUE(level && level->background);
  ASSERT_EQ(level->stepSprites.size(), 2u);
  EXPECT_EQ(level->stepSprites[1]->path, "pictures/step2.png");
}

TEST_F(ShellBlocks, DraggableTriggerPassesEveryEventButTheEndOfADrag) {
  std::ostringstream out;
  ds::Runner runner(out);
  std::vector<std::string> errors;
  const auto script = ds::Playscript::Parse("blocks.play", "drag Canvas/Handle Canvas/Target 5\nclick Canvas/Target\n", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(runner.Run(script), 0) << out.str();
  // The 5 in the script gives five drag events. In the piece test below an end stands between drop
  // and up; here it is absent, and the log line checked next shows that the event did arrive but
  // was not passed on.
  EXPECT_EQ(probe->notes, "down begin drag drag drag drag drag drop up click");
  EXPECT_EQ(CountLog("OnEndDrag called."), 1);
}

TEST_F(ShellBlocks, PointerEventTriggerForwardsEveryEventAndTheGameComponentGetsThemToo) {
  std::ostringstream out;
  ds::Runner runner(out);
  std::vector<std::string> errors;
  // A drag that stays on the piece drops onto it; then a tap.
  const auto script = ds::Playscript::Parse("piece.play", "drag-to Canvas/Piece 100 300 3\nclick Canvas/Piece\n", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(runner.Run(script), 0) << out.str();
  // Three drag steps give down, begin, three drags, drop, end and up; the tap then adds down, up
  // and click. The release that finishes the drag makes no click, although the pointer is still
  // over the piece.
  const char* want = "down begin drag drag drag drop end up down up click";
  EXPECT_EQ(probe->notes, want);
  // The component beside the trigger hears the same events in the same order, so forwarding does
  // not use them up.
  EXPECT_EQ(ds::Find("Canvas/Piece")->GetComponent<ShellGamePiece>()->own, want);
  // Eleven words and eleven positions: every note was made while Current() gave an event. It is an
  // ASSERT because index 5 is read below.
  ASSERT_EQ(probe->seenAt.size(), 11u);
  // Current() is set only during a forwarded call, so a handler must copy what it needs and not
  // come back for it later.
  EXPECT_EQ(PointerEventTrigger::Current(), nullptr);
  // The drop comes where the drag ended, 100 units right of the piece's centre.
  const ds::Vector2 dropAt = ds::Canvas::ReferenceToScreen({100, 300});
  // Index 5 is the drop, after down, begin and three drags. The script speaks in canvas units and
  // events in screen pixels, hence the conversion and the half-pixel tolerance.
  EXPECT_NEAR(probe->seenAt[5].x, dropAt.x, 0.5f);
  EXPECT_NEAR(probe->seenAt[5].y, dropAt.y, 0.5f);
}

}  // namespace

/*
 * Runs short play scripts against a small scene and checks the exit code, the report text and the
 * state the scene is left in. Run parses a script and hands it to a Runner, which drives the Desk
 * scene by clicks, drags, keys and frames; the components registered here answer by changing
 * labels, logging or loading another scene, and later script lines look for those changes. Reports
 * gather in one stream per test, so a test that runs several scripts empties it in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/backend/headless/runner.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/ui/access_options.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/screen.h"
#include "platform/ui/tap_carry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

struct PsGreeter : Component {
  void Greet() {
    Find("Canvas/Greeting")->GetComponent<Text>()->text = "你好，小明";
    World::Get().Find("Canvas")->FindChild("Badge")->SetActive(true);
  }
  void Leave() { SceneManager::LoadScene("Other"); }
};
const auto greeterReg = Register<PsGreeter>("PsGreeter").Method("Greet", &PsGreeter::Greet).Method("Leave", &PsGreeter::Leave);

// A card that follows the pointer and lets drops through to what is below.
struct PsCard : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  Ref<Text> label;
  Vector3 home;
  void OnBeginDrag(PointerEventData&) override {
    // The position is taken afresh at the start of each drag, so OnEndDrag can put the card back
    // whether or not a slot took it.
    home = transform().position();
    // The card sits right under the pointer while it moves. If it still blocked raycasts it would
    // be the thing hit on release, and the slot below would get no drop.
    GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(PointerEventData& e) override { transform().SetPosition(e.position); }
  void OnEndDrag(PointerEventData&) override {
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
    transform().SetPosition(home);
  }
};
const auto cardReg = Register<PsCard>("PsCard").Field("label", &PsCard::label);

struct PsSlot : Component, IDropHandler {
  Ref<Text> label;
  void OnDrop(PointerEventData& e) override {
    // A drop may come with no dragged object, or with one that is not a card; both leave the label
    // as it was.
    auto* card = e.pointerDrag ? e.pointerDrag->GetComponent<PsCard>() : nullptr;
    if (!card) return;
    label->text = "放咗：" + card->label->text;
    // The scripts look for this log line, and its absence is how a drag that missed the slots is
    // told apart.
    Debug::Log("dropped " + card->label->text);
  }
};
const auto slotReg = Register<PsSlot>("PsSlot").Field("label", &PsSlot::label);

class PlayscriptTest : public dstest::WorldTest {
 protected:
  void SetUp() override {
    dstest::WorldTest::SetUp();
    Ui::Reset();
    Screen::SetSize(1280, 720);  // scaled canvas: positions must go through the scale
    // The content has to be installed before LoadNow, which looks the scene up in it. A failed
    // ASSERT here ends SetUp, and the test body is then skipped.
    ASSERT_TRUE(Content::Install(DS_FIXTURES "/headless"));
    ASSERT_TRUE(SceneManager::LoadNow("Desk"));
  }
  void TearDown() override {
    // These options are shared by the process, so scanning switched on by one test would otherwise
    // go on in the next.
    AccessOptions::Get() = AccessOptions{};
    Ui::Reset();
    dstest::WorldTest::TearDown();
  }
  // A parse error fails the test but the commands that did parse still run. A bad argument is no
  // parse error: the line parses and fails only in Runner, with exit code 1 and a report in the
  // stream.
  int Run(const std::string& text) {
    std::vector<std::string> errors;
    const Playscript p = Playscript::Parse("desk.play", text, errors);
    EXPECT_TRUE(errors.empty());
    Runner runner(out);
    return runner.Run(p);
  }
  std::ostringstream out;
};

TEST_F(PlayscriptTest, ClicksAndDragsByWhatIsVisible) {
  // The later lines depend on the earlier ones: the click brings Greet's text and badge, the drop
  // brings OnDrop's label and log line, and Other is the scene that Leave loads.
  const int rc = Run(R"(# greet, then file the card
seed 3
expect-visible 打招呼
expect-not-visible 你好
click-text 打招呼
expect-text Canvas/Greeting 你好，小明
expect-active Canvas/Badge true
drag-text 牙刷 第一格 8
expect-text Canvas/Slot/Label 放咗：牙刷
expect-log dropped 牙刷
wait 0.5
click Canvas/Next
expect-scene Other
expect-visible 另一頁
)");
  EXPECT_EQ(rc, 0) << out.str();
}

TEST_F(PlayscriptTest, AFailedExpectationNamesItsLineAndWhatWasSeen) {
  const int rc = Run("frames 2\n\nexpect-text Canvas/Greeting 錯咗\nexpect-active Canvas/Badge true\nclick-text 冇呢個掣\n");
  EXPECT_EQ(rc, 1);
  const std::string o = out.str();
  EXPECT_NE(o.find("desk.play:3: expect-text Canvas/Greeting 錯咗: saw ''"), std::string::npos) << o;
  EXPECT_NE(o.find("desk.play:4:"), std::string::npos) << o;
  EXPECT_NE(o.find("desk.play:5: click-text 冇呢個掣: nothing visible and hittable"), std::string::npos) << o;
}

TEST_F(PlayscriptTest, ADragThatEndsOutsideEverySlotDropsNothing) {
  const int rc = Run("drag-to Canvas/Card 0 0\nexpect-text Canvas/Slot/Label 第一格\n");
  EXPECT_EQ(rc, 0) << out.str();
  EXPECT_FALSE(Debug::Contains("dropped"));
}

// One switch at a quick pace: the frame goes Greet, Card, Slot, Next, and
// round again. A play waits for it by path and fails, naming what it saw,
// when it never comes.
TEST_F(PlayscriptTest, WaitFocusOnWaitsForTheScanFrameOnAnObjectByItsPath) {
  AccessOptions::Get().scan = ScanMode::OneSwitch;
  AccessOptions::Get().scanSeconds = 0.2f;
  // At 0.2 seconds a stop, a round of the four takes about 0.8 seconds, so a wait of 2 seconds
  // covers two full rounds wherever the frame starts.
  EXPECT_EQ(Run("wait-focus-on 2 Canvas/Slot\nkey Space\nframes 2\nwait-focus-on 2 Canvas/Next\n"), 0) << out.str();
  EXPECT_EQ(TapCarry::Get().carried(), nullptr) << "the slot took no tap to carry: nothing was carried";
  out.str("");
  EXPECT_EQ(Run("wait-focus-on 0.5 Canvas/Greeting\n"), 1);
  EXPECT_NE(out.str().find("desk.play:1: wait-focus-on 0.5 Canvas/Greeting: the scanning focus never reached it (now: 'Canvas/"),
            std::string::npos) << out.str();
  out.str("");
  EXPECT_EQ(Run("wait-focus-on 0.5 Canvas/Nothing\n"), 1);
  EXPECT_NE(out.str().find("wait-focus-on 0.5 Canvas/Nothing: no object at that path"), std::string::npos) << out.str();
  out.str("");
  EXPECT_EQ(Run("wait-focus-on 1e9 Canvas/Slot\n"), 1);
  EXPECT_NE(out.str().find("wants seconds from 0 to 86400"), std::string::npos) << out.str();
}

TEST_F(PlayscriptTest, ABadArgumentFailsItsLineOnceAndRunsNothing) {
  struct Case {
    const char* line;
    const char* said;
  };
  // Some rows sit just past the limit of a type: 18446744073709551616 is 2^64, one more than a
  // 64-bit seed can hold, and 4294967297 is 2^32 + 1, which would pass for page 1 if it were cut
  // to 32 bits.
  const Case cases[] = {
      {"frames", "desk.play:1: frames: needs 1 argument (N)"},
      {"frames 99999999999", "desk.play:1: frames 99999999999: wants a frame count from 0 to 10000000"},
      {"frames 2 3", "takes at most 1 argument (N)"},
      {"seed 1.5", "wants a whole number"},
      {"seed -1", "wants a whole number from 0 to 18446744073709551615"},
      {"seed 18446744073709551616", "wants a whole number"},
      {"seed \"\"", "wants a whole number"},
      {"dt 2", "wants seconds from 0.001 to 1"},
      {"dt 0", "wants seconds from 0.001 to 1"},
      {"wait", "needs 1 argument"},
      // Out of range of the frame count: once it ran no frame and passed.
      {"wait 1e12", "wait 1e12: wants seconds from 0 to 86400"},
      {"wait -1", "wants seconds from 0 to 86400"},
      {"wait nan", "wants seconds"},
      {"drag Canvas/Card Canvas/Slot 0", "STEPS wants a whole number from 1 to 1000"},
      {"drag-text 牙刷 第一格 99999999999", "STEPS wants a whole number from 1 to 1000"},
      {"drag-to Canvas/Card 1e40 0", "X and Y wants canvas units from -100000 to 100000"},
      {"drag-to Canvas/Card 0 0 x", "STEPS wants a whole number"},
      {"type-nth 0", "needs 2 arguments"},
      {"type-nth -1 陳大文", "wants a field number from 0 to 1000"},
      {"page 1 maybe", "wants N on|off"},
      {"page 4294967297 on", "N wants a page number from 0 to 9999"},
      {"release now", "release now: takes no arguments"},
      {"expect-active Canvas/Badge", "needs 2 arguments"},
      {"expect-active Canvas/Badge perhaps", "wants PATH true|false"},
      {"expect-record G01,(", "is not a valid pattern"},
      {"expect-records many", "wants a record count from 0 to 100000"},
      {"wobble Canvas", "unknown command"},
  };
  for (const Case& c : cases) {
    out.str("");
    const int frameBefore = Time::frameCount;
    EXPECT_EQ(Run(c.line), 1) << c.line;
    const std::string o = out.str();
    EXPECT_NE(o.find(c.said), std::string::npos) << o;
    EXPECT_EQ(std::count(o.begin(), o.end(), '\n'), 1) << "one report per bad line: " << o;
    // An unchanged frame count shows the line was turned down before it ran anything, not halfway
    // through.
    EXPECT_EQ(Time::frameCount, frameBefore) << c.line;
  }
}

TEST(PlayscriptParse, QuotesCommentsAndBadLines) {
  std::vector<std::string> errors;
  const Playscript p = Playscript::Parse("x.play", "# c\n  click-text \"搭 小巴\"\ndrag-text A \"B C\" 4\ntype P \"open\n", errors);
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_EQ(p.commands[0].line, 2);
  EXPECT_EQ(p.commands[0].TextFrom(0), "搭 小巴");
  EXPECT_EQ(p.commands[1].args, (std::vector<std::string>{"A", "B C", "4"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("x.play:4"), std::string::npos);
}

}  // namespace

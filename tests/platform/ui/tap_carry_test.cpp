// Tap to carry: a carried drop reaches game code as exactly the events of a
// drag to the same place; other taps end the carry as ordinary taps.
#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_place.h"
#include "platform/ui/tap_carry.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Strings = std::vector<std::string>;

// A drop handler that says drops mean nothing to it.
class DeafSlot : public ds::Component, public ds::IDropHandler, public ds::ICarryHints {
 public:
  void OnDrop(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":drop"); }
  bool TakesDrag() const override { return false; }
  bool TakesDrop() const override { return false; }
};

// A piece whose tap means something (it says its name) that drags and takes
// no drop: a garment lying where the carried one is to go.
class Garment : public ds::Component,
                public ds::IPointerClickHandler,
                public ds::IBeginDragHandler,
                public ds::IDragHandler,
                public ds::IEndDragHandler {
 public:
  void OnPointerClick(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":click"); }
  void OnBeginDrag(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":begin"); }
  void OnDrag(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":drag"); }
  void OnEndDrag(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":end"); }
};

// A card that drags and has no tap of its own (a step card).
class StepCard : public ds::Component,
                 public ds::IPointerDownHandler,
                 public ds::IPointerUpHandler,
                 public ds::IBeginDragHandler,
                 public ds::IDragHandler,
                 public ds::IEndDragHandler {
 public:
  void OnPointerDown(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":down"); }
  void OnPointerUp(ds::PointerEventData&) override { Recorder::Log().push_back(name() + ":up"); }
  void OnBeginDrag(ds::PointerEventData&) override {}
  void OnDrag(ds::PointerEventData&) override {}
  void OnEndDrag(ds::PointerEventData&) override {}
};

class TapCarryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ds::AccessOptions::Get().tapToCarry = true;
    Card("Card", {-600, 0});
    Card("Slot", {0, 300});
    // A slot whose picture (no handler of its own) covers most of it.
    ds::Object* framed = Card("Framed", {0, -300});
    MakeImage("Picture", framed, {0, 0}, {150, 150});
    Card("Other", {600, 0});  // a second card: it drags, takes clicks and drops
    MakeImage("Deaf", canvasObj, {600, 400}, {150, 150})->gameObject()->AddComponent<DeafSlot>();
    // A sign the game judges by where a drag ends, on a panel that takes clicks.
    ds::Object* panel = MakeImage("Panel", canvasObj, {-600, -350}, {300, 300})->gameObject();
    panel->AddComponent<ds::Button>();
    MakeImage("Sign", panel, {0, 0}, {150, 150})->gameObject()->AddComponent<ds::DropPlace>();
    MakeImage("Garment", canvasObj, {300, -380}, {200, 200})->gameObject()->AddComponent<Garment>();
    MakeImage("StepCard", canvasObj, {600, -380}, {200, 200})->gameObject()->AddComponent<StepCard>();
  }
  ds::Object* Card(const std::string& name, Vector2 at) {
    ds::Object* o = MakeImage(name, canvasObj, at, {200, 200})->gameObject();
    o->AddComponent<Recorder>();
    return o;
  }
  static void Tap(Vector2 at) {
    Settle(at);
    Events().PointerDown(Screen(at));
    Events().PointerUp(Screen(at));
    Step(4);
  }
  static ds::Object* Carried() { return ds::TapCarry::Get().carried(); }
};

TEST_F(TapCarryTest, ACarriedDropDeliversTheEventsOfADragToTheSameTarget) {
  struct Case {
    const char* what;
    Vector2 to;
  };
  const Case cases[] = {
      {"a drop handler under the tap", {0, 300}},
      {"a drop handler above the hit picture", {0, -300}},
      {"a card that also drags and takes clicks: the drop wins", {600, 0}},
      {"a piece that drags and whose tap means something, no drop handler: the drop wins", {300, -380}},
      {"empty space: end-drag and no drop, the game puts it back", {-600, 400}},
      {"a drop place on a panel that takes clicks: the drop, not the panel's click", {-600, -350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    Drag({-600, 0}, c.to, 1);
    const Strings dragged = Log();
    ASSERT_FALSE(dragged.empty());

    Tap({-600, 0});
    EXPECT_EQ(Log().size(), dragged.size() + 3) << "the pickup is an ordinary tap";
    ASSERT_EQ(Carried(), ds::Find("Card"));
    Log().clear();
    Tap(c.to);
    EXPECT_EQ(Log(), dragged);
    EXPECT_EQ(Carried(), nullptr);
  }
}

TEST_F(TapCarryTest, ATapAnywhereElseEndsTheCarryAsAnOrdinaryTap) {
  struct Case {
    const char* what;
    Vector2 at;
    Strings log;
  };
  const Case cases[] = {
      {"the carried card again", {-600, 0}, {"Card:down", "Card:up", "Card:click"}},
      {"a target that takes no drop", {600, 400}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap({-600, 0});
    ASSERT_EQ(Carried(), ds::Find("Card"));
    Log().clear();
    Tap(c.at);
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(Carried(), nullptr) << "nothing was begun, so nothing is owed";
    // The slot now gets a plain tap, not the card.
    Log().clear();
    Tap({0, 300});
    EXPECT_EQ(Log(), (Strings{"Slot:down", "Slot:up", "Slot:click"}));
    ASSERT_EQ(Carried(), ds::Find("Slot"));  // it drags too, so that tap picked it up
    Tap({0, 300});
  }
}

TEST_F(TapCarryTest, ATapOnAnotherCardWithoutATapOfItsOwnPicksThatOneUp) {
  Tap({-600, 0});
  Log().clear();
  Tap({600, -380});
  EXPECT_EQ(Log(), (Strings{"StepCard:down", "StepCard:up"}));
  EXPECT_EQ(Carried(), ds::Find("StepCard"));
}

TEST_F(TapCarryTest, APressOnATargetThatMovesIsTheFingersOwnDragAndEndsTheCarry) {
  Tap({-600, 0});
  Log().clear();
  Drag({0, 300}, {0, -300}, 1);
  EXPECT_EQ(Log(), (Strings{"Slot:down", "Slot:begin", "Slot:drag", "Framed:drop(Slot)", "Slot:end", "Slot:up"}));
  EXPECT_EQ(Carried(), nullptr);
}

TEST_F(TapCarryTest, TapsArePlainTapsWhenTheTeacherTurnsItOff) {
  ds::AccessOptions::Get().tapToCarry = false;
  Tap({-600, 0});
  EXPECT_EQ(Carried(), nullptr);
  Log().clear();
  Tap({0, 300});
  EXPECT_EQ(Log(), (Strings{"Slot:down", "Slot:up", "Slot:click"}));
  ds::AccessOptions::Get().tapToCarry = true;
}

TEST_F(TapCarryTest, TheCarriedItemIsFramedAndTheFrameTakesNoHits) {
  Tap({-600, 0});
  ds::Object* frame = ds::Find("AccessHighlight/Carry");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ActiveInHierarchy());
  EXPECT_EQ(Events().Raycast(Screen({-600, 112})), nullptr) << "the band just outside the card";
  Tap({-600, 0});
  EXPECT_FALSE(frame->ActiveInHierarchy());
}

}  // namespace
}  // namespace ui_test

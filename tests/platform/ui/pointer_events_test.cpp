/*
 * Sends pointer presses, moves and releases through the event system and checks which objects hear
 * of them, and in what order. A press is hit-tested to the topmost target, then goes to the
 * nearest object upwards that handles it; the release may add a drop, an end of drag or a click.
 * Recorder components write into one shared log, so tests that repeat a sequence clear it first.
 * The fixture puts a recording slot on the right and a recording card on the left, and further
 * tests add buttons, overlapping pictures or handlers that change things midway.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using Strings = std::vector<std::string>;

class PointerEvents : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    slot = MakeImage("Slot", canvasObj, {300, 0}, {200, 200});
    slot->gameObject()->AddComponent<Recorder>();
    card = MakeImage("Card", canvasObj, {-300, 0}, {150, 150});
    card->gameObject()->AddComponent<Recorder>();
  }
  // The listener keeps a reference to the caller's counter, so the counter must live for as long
  // as the button can be clicked.
  ds::Button* MakeButton(const std::string& name, Vector2 at, int& clicks) {
    ds::Image* img = MakeImage(name, canvasObj, at, {100, 100});
    auto* b = img->gameObject()->AddComponent<ds::Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  ds::Image* slot = nullptr;
  ds::Image* card = nullptr;
};

TEST_F(PointerEvents, ReleaseAfterDragSendsDropThenEndDragThenUpAndNeverAClick) {
  struct Case {
    const char* what;
    Vector2 to;
    Strings tail;  // after the drags
  };
  // The card itself does not move here, as Recorder just logs. Brought back to its start, the
  // pointer is over the card again, so the card receives its own drop. Over empty canvas nobody
  // gets a drop, but the end of drag and the release still come.
  const Case cases[] = {
      {"dropped on the slot", {300, 0}, {"Slot:drop(Card)", "Card:end", "Card:up"}},
      {"dragged away and back", {-300, 0}, {"Card:drop(Card)", "Card:end", "Card:up"}},
      {"dropped on nothing", {0, 400}, {"Card:end", "Card:up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    Events().PointerDown(Screen({-300, 0}));
    Step();
    // This first move is far beyond the drag threshold, so it gives both "begin" and the first
    // "drag"; the next move gives the second "drag".
    Events().PointerMove(Screen({-300, 200}));
    Step();
    Events().PointerMove(Screen(c.to));
    Step();
    Events().PointerUp(Screen(c.to));
    Step();
    Strings want{"Card:down", "Card:begin", "Card:drag", "Card:drag"};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Log(), want);
  }
}

TEST_F(PointerEvents, ClickNeedsPressAndReleaseOnTheSameHandlerWithoutADrag) {
  int a = 0, b = 0;
  MakeButton("A", {0, 300}, a);
  MakeButton("B", {300, 300}, b);
  // The label covers 20 units to each side of A's centre and handles nothing itself. A press at
  // the centre hits the label, and a release at (40, 330) hits A beside it. Both lead up to the
  // same handler, so it counts as a click.
  MakeImage("LabelOfA", ds::Find("A"), {0, 0}, {40, 40});
  struct Case {
    const char* what;
    Vector2 press, release;
    int wantA, wantB;
  };
  const Case cases[] = {
      {"same button", {0, 300}, {0, 300}, 1, 0},
      {"pressed on A, released on B", {0, 300}, {300, 300}, 0, 0},
      {"pressed on A, released on nothing", {0, 300}, {0, -400}, 0, 0},
      {"pressed on A's label, released on A", {0, 300}, {40, 330}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a = b = 0;
    Events().PointerDown(Screen(c.press));
    Step();
    Events().PointerUp(Screen(c.release));
    Step();
    EXPECT_EQ(a, c.wantA);
    EXPECT_EQ(b, c.wantB);
  }
  // Leaving the button and coming back before the release still clicks: a
  // button does not drag.
  a = 0;
  // All three events are queued for one frame, so they must be handled in order and not merged
  // into the last position.
  Events().PointerDown(Screen({0, 300}));
  Events().PointerMove(Screen({300, 300}));
  Events().PointerUp(Screen({0, 300}));
  Step();
  EXPECT_EQ(a, 1);
}

TEST_F(PointerEvents, MovementWithinTheThresholdIsNoDrag) {
  Events().PointerDown(Screen({-300, 0}));
  // The offset is added after conversion to the screen, so the distance is in pixels whatever the
  // canvas scale is.
  Events().PointerMove(Screen({-300, 0}) + Vector2{6, 6});  // 8.5 px
  Events().PointerUp(Screen({-300, 0}) + Vector2{6, 6});
  Step();
  EXPECT_EQ(Log(), (Strings{"Card:down", "Card:up", "Card:click"}));
  // A release far away implies the travel: it drags first.
  Log().clear();
  // No move is sent between press and release, so the distance is first noticed on release. Begin
  // and drag must still come before the drop, or handlers would get a drop without a drag.
  Events().PointerDown(Screen({-300, 0}));
  Events().PointerUp(Screen({300, 0}));
  Step();
  EXPECT_EQ(Log(), (Strings{"Card:down", "Card:begin", "Card:drag", "Slot:drop(Card)", "Card:end", "Card:up"}));
}

TEST_F(PointerEvents, EventsGoToTheFirstHandlingObjectFromTheHitUpwards) {
  MakeImage("Label", card->gameObject(), {0, 0}, {50, 50});
  Click({-300, 0});
  EXPECT_EQ(Log(), (Strings{"Card:down", "Card:up", "Card:click"}));
  // The hovered object is the one actually hit, here the label, while the log shows that the card
  // handled the click.
  EXPECT_EQ(Events().pointer().hovered->name, "Label");
  // A disabled handler does not count: the event goes further up.
  Log().clear();
  card->GetComponent<Recorder>()->SetEnabled(false);
  canvasObj->AddComponent<Recorder>();
  Click({-300, 0});
  EXPECT_EQ(Log(), (Strings{"Canvas:down", "Canvas:up", "Canvas:click"}));
}

// Each case alters one thing that decides what lies on top, then names the picture that must be
// hit. An image can lose its place by being no target, inactive, disabled, moved or in a group
// that lets the pointer pass, or by another being drawn later. An invisible group changes nothing:
// alpha 0 hides the picture but does not stop hits.
TEST_F(PointerEvents, HitTestingTakesTheTopmostDrawnPointerTarget) {
  // Three overlapping images at the same place; the later sibling is on top.
  ds::Image* bottom = MakeImage("Bottom", canvasObj, {0, -300}, {200, 200});
  ds::Image* middle = MakeImage("Middle", canvasObj, {0, -300}, {200, 200});
  ds::Image* top = MakeImage("Top", canvasObj, {0, -300}, {200, 200});
  const Vector2 at = Screen({0, -300});
  struct Case {
    const char* what;
    // The pictures are passed in, not captured, because both are destroyed and built again after
    // each case.
    void (*change)(ds::Image* top, ds::Image* middle);
    const char* want;
  };
  const Case cases[] = {
      {"later sibling on top", [](ds::Image*, ds::Image*) {}, "Top"},
      {"top is no pointer target", [](ds::Image* t, ds::Image*) { t->raycastTarget = false; }, "Middle"},
      {"top is inactive", [](ds::Image* t, ds::Image*) { t->gameObject()->SetActive(false); }, "Middle"},
      {"top's image is disabled", [](ds::Image* t, ds::Image*) { t->SetEnabled(false); }, "Middle"},
      {"top lets the pointer pass",
       [](ds::Image* t, ds::Image*) { t->gameObject()->AddComponent<ds::CanvasGroup>()->blocksRaycasts = false; },
       "Middle"},
      {"top is moved away", [](ds::Image* t, ds::Image*) { t->rectTransform()->anchoredPosition = {500, 500}; },
       "Middle"},
      {"middle moved last", [](ds::Image*, ds::Image* m) { m->gameObject()->SetAsLastSibling(); }, "Middle"},
      {"middle on its own canvas layer",
       [](ds::Image*, ds::Image* m) {
         auto* c = m->gameObject()->AddComponent<ds::Canvas>();
         c->overrideSorting = true;
         c->sortingOrder = 5;
       },
       "Middle"},
      {"middle under an invisible group still hits",
       [](ds::Image* t, ds::Image* m) {
         t->gameObject()->SetActive(false);
         m->gameObject()->AddComponent<ds::CanvasGroup>()->alpha = 0;
       },
       "Middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(top, middle);
    ds::Object* hit = Events().Raycast(at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name, c.want);
    // Undo into the starting state.
    ds::Destroy(top->gameObject());
    ds::Destroy(middle->gameObject());
    // Middle is made before Top, since sibling order decides which one is drawn above the other.
    middle = MakeImage("Middle", canvasObj, {0, -300}, {200, 200});
    top = MakeImage("Top", canvasObj, {0, -300}, {200, 200});
  }
  // The full list holds the three pictures from the topmost down, so Bottom comes last.
  EXPECT_EQ(Events().RaycastAll(at).size(), 3u);
  EXPECT_EQ(Events().RaycastAll(at).back().object, bottom->gameObject());
}

TEST_F(PointerEvents, HitsFollowTheRectsRotationAndScale) {
  ds::Image* bar = MakeImage("Bar", canvasObj, {0, 0}, {400, 40});
  // Turned upright, the bar reaches 200 units up and down but just 20 to each side, so (0, 150) is
  // inside and (150, 0) is not.
  bar->rectTransform()->SetLocalEulerAngles({0, 0, 90});  // now 40 wide, 400 tall
  EXPECT_TRUE(Events().Raycast(Screen({0, 150})) == bar->gameObject());
  EXPECT_FALSE(Events().Raycast(Screen({150, 0})) == bar->gameObject());
  // The scale acts on the bar's own y axis, which now lies across the screen: 40 becomes 10, or 5
  // to each side. So x 15 misses and x 4 hits.
  bar->rectTransform()->SetLocalScale({1, 0.25f, 1});  // 10 wide
  EXPECT_FALSE(Events().Raycast(Screen({15, 150})) == bar->gameObject());
  EXPECT_TRUE(Events().Raycast(Screen({4, 150})) == bar->gameObject());
}

TEST_F(PointerEvents, DraggedCardThatStopsBlockingLetsTheDropReachWhatLiesBelow) {
  // The card follows the pointer, as the games' cards do.
  struct Follow : ds::Component, ds::IBeginDragHandler, ds::IDragHandler, ds::IEndDragHandler {
    bool letThrough = true;
    void OnBeginDrag(ds::PointerEventData&) override {
      // The card lies under the pointer throughout the drag. Unless it stops blocking, the release
      // hits the card itself, which handles no drop, and neither does the canvas above it, so the
      // slot hears nothing.
      GetComponent<ds::CanvasGroup>()->blocksRaycasts = !letThrough;
    }
    void OnDrag(ds::PointerEventData& e) override { transform().SetPosition(e.position); }
    // Blocking is restored at the end, otherwise the second round could not press the card again.
    void OnEndDrag(ds::PointerEventData&) override { GetComponent<ds::CanvasGroup>()->blocksRaycasts = true; }
  };
  ds::Image* follower = MakeImage("Follower", canvasObj, {-600, 0}, {150, 150});
  follower->gameObject()->AddComponent<ds::CanvasGroup>();
  auto* follow = follower->gameObject()->AddComponent<Follow>();
  for (bool letThrough : {true, false}) {
    SCOPED_TRACE(letThrough);
    Log().clear();
    follow->letThrough = letThrough;
    follower->rectTransform()->anchoredPosition = {-600, 0};
    Drag({-600, 0}, {300, 0});
    EXPECT_EQ(follower->transform().position().xy(), Screen({300, 0}));
    EXPECT_EQ(Log(), letThrough ? Strings{"Slot:drop(Follower)"} : Strings{});
  }
}

TEST_F(PointerEvents, ButtonClicksOnlyWhileInteractable) {
  int clicks = 0;
  ds::Button* b = MakeButton("Go", {0, 300}, clicks);
  // The group sits on the canvas, so the button must look at its parents' groups as well as at its
  // own flag.
  auto* group = canvasObj->AddComponent<ds::CanvasGroup>();
  struct Case {
    const char* what;
    bool interactable, groupInteractable;
    int want;
  };
  const Case cases[] = {
      {"interactable", true, true, 1},
      {"not interactable", false, true, 0},
      {"in a group that is not interactable", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    b->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    Log().clear();
    // This recorder would catch a click that the button passed up to its parent. It is removed
    // after each case, so the next one starts with a single new recorder.
    canvasObj->AddComponent<Recorder>();
    Click({0, 300});
    EXPECT_EQ(clicks, c.want);
    EXPECT_TRUE(Log().empty()) << "a dead button must not pass the click on";
    ds::Destroy(canvasObj->GetComponent<Recorder>());
  }
}

// The card disappears during its own press, while the drag is still to come. Neither its later
// handlers nor the slot under the release may be called: the log holds no drop.
TEST_F(PointerEvents, HandlerThatDestroysItsObjectEndsTheSequenceSafely) {
  struct Vanish : ds::Component, ds::IPointerDownHandler, ds::IPointerUpHandler {
    void OnPointerDown(ds::PointerEventData&) override { ds::Destroy(gameObject()); }
    void OnPointerUp(ds::PointerEventData&) override { ADD_FAILURE() << "destroyed object got pointer-up"; }
  };
  card->gameObject()->AddComponent<Vanish>();
  Drag({-300, 0}, {300, 0});
  EXPECT_FALSE(ds::Find("Card"));
  // Card's Recorder came first and saw the press; nothing reached it after.
  EXPECT_EQ(Log(), (Strings{"Card:down"}));
}

}  // namespace
}  // namespace ui_test

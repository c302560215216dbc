#include "platform/ui/scrollbar.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;

class ScrollbarDrag : public UiTest {
 protected:
  ds::Scrollbar* MakeBar(ds::ScrollDirection dir) {
    const bool horizontal = dir == ds::ScrollDirection::LeftToRight || dir == ds::ScrollDirection::RightToLeft;
    ds::Object* bar = MakeImage("Bar", canvasObj, {0, 0}, horizontal ? Vector2{600, 40} : Vector2{40, 600})->gameObject();
    ds::Object* area = MakeRect("Sliding Area", bar, {0, 0}, {0, 0});
    area->rectTransform()->anchorMin = {0, 0};
    area->rectTransform()->anchorMax = {1, 1};
    handle = MakeImage("Handle", area, {0, 0}, {0, 0})->gameObject();
    auto* s = bar->AddComponent<ds::Scrollbar>();
    s->direction = dir;
    s->size = 0.25f;  // a 150 long handle, 450 of travel
    s->handleRect = handle;
    s->onValueChanged.AddListener([this] { ++changes; });
    Step();
    return s;
  }
  float HandleCentreAlong(bool horizontal) const {
    const Vector2 c = ds::Canvas::ScreenToReference(ds::Ui::ScreenCenter(handle));
    return horizontal ? c.x : c.y;
  }
  ds::Object* handle = nullptr;
  int changes = 0;
};

TEST_F(ScrollbarDrag, DraggingTheHandleMovesTheValueAlongTheDirection) {
  struct Case {
    ds::ScrollDirection dir;
    Vector2 axis;  // canvas direction in which the value grows
  };
  const Case cases[] = {
      {ds::ScrollDirection::LeftToRight, {1, 0}},
      {ds::ScrollDirection::RightToLeft, {-1, 0}},
      {ds::ScrollDirection::BottomToTop, {0, 1}},
      {ds::ScrollDirection::TopToBottom, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    ds::World::Get().Reset();
    canvasObj = ds::World::Get().Create("Canvas");
    canvasObj->AddComponent<ds::Canvas>();
    changes = 0;
    ds::Scrollbar* bar = MakeBar(c.dir);
    const bool horizontal = c.axis.y == 0;
    const float sign = horizontal ? c.axis.x : c.axis.y;
    EXPECT_NEAR(HandleCentreAlong(horizontal), -225 * sign, 1e-3f);
    // Grab the handle off its centre: it moves with the pointer, no jump.
    const Vector2 grab = c.axis * -200;
    Drag(grab, grab + c.axis * 225);
    EXPECT_NEAR(bar->value, 0.5f, 1e-4f);
    EXPECT_NEAR(HandleCentreAlong(horizontal), 0, 1e-3f);
    EXPECT_GT(changes, 0);
    // Past the end it stops at 1.
    Drag({0, 0}, c.axis * 400);
    EXPECT_EQ(bar->value, 1.0f);
  }
}

TEST_F(ScrollbarDrag, PressingTheTrackJumpsTheHandleThere) {
  ds::Scrollbar* bar = MakeBar(ds::ScrollDirection::LeftToRight);
  // The handle centre goes to +75, its low edge to 0: 300 into the area, of 450 travel.
  Click({75, 0});
  EXPECT_NEAR(bar->value, 300.0f / 450, 1e-4f);
  bar->interactable = false;
  Click({-225, 0});
  EXPECT_NEAR(bar->value, 300.0f / 450, 1e-4f);
  // Set from code: clamped, and the handle follows.
  bar->interactable = true;
  bar->SetValue(-3);
  EXPECT_EQ(bar->value, 0.0f);
  EXPECT_NEAR(HandleCentreAlong(true), -225, 1e-3f);
}

}  // namespace
}  // namespace ui_test

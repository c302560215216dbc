/*
 * Checks how a canvas of 1920 by 1080 units is fitted to the screen, and how screen points are
 * turned back into a rect's own units. Tests set a screen size, place rects under the fixture's
 * canvas and compare world positions with figures worked out by hand. World positions count as
 * screen pixels here, with y going up from the bottom left.
 */
#include "platform/ui/rect_transform_utility.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;

void ExpectNear(Vector2 got, Vector2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

class CanvasFit : public UiTest {};

TEST_F(CanvasFit, RootCanvasKeepsTheAspectAndCentresOnTheScreen) {
  // A marker at the canvas's bottom-left corner.
  ds::Object* corner = MakeRect("Corner", canvasObj, {0, 0}, {0, 0});
  // With both anchors on the parent's bottom-left corner, position (0, 0) is that corner whatever
  // the canvas size, so the marker shows that children follow the fit.
  corner->rectTransform()->anchorMin = corner->rectTransform()->anchorMax = {0, 0};
  struct Case {
    int w, h;
    float scale;
    Vector2 bottomLeft;
  };
  // The scale is the smaller of w / 1920 and h / 1080, and the space left over is split between
  // two sides. For 1280 by 1024 it is 2/3, the canvas is 720 high, and (1024 - 720) / 2 = 152.
  const Case cases[] = {
      {1920, 1080, 1, {0, 0}},
      {1280, 720, 2.0f / 3, {0, 0}},
      {1280, 1024, 2.0f / 3, {0, 152}},    // bars above and below
      {2560, 1080, 1, {320, 0}},           // bars left and right
      {1000, 1000, 1000.0f / 1920, {0, 218.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ds::Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(ds::Canvas::ScaleFactor(), c.scale, 1e-6f);
    ds::Vector3 corners[4];
    canvasObj->rectTransform()->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right, so the pair fixes both place and
    // size.
    ExpectNear(corners[0].xy(), c.bottomLeft);
    ExpectNear(corners[2].xy(), c.bottomLeft + Vector2{1920, 1080} * c.scale);
    ExpectNear(corner->transform().position().xy(), c.bottomLeft);
  }
}

TEST_F(CanvasFit, FollowsAScreenSizeSetWithoutSetSizeByTheNextFrame) {
  // Writing the fields directly tells nobody of the change, so the canvas has to notice it during
  // the frame that Step runs. 960 / 1920 gives 0.5.
  ds::Screen::width = 960;
  ds::Screen::height = 540;
  Step();
  EXPECT_NEAR(canvasObj->transform().lossyScale().x, 0.5f, 1e-6f);
  // A canvas added later fits at once.
  ds::Object* second = ds::World::Get().Create("Second");
  second->AddComponent<ds::Canvas>();
  EXPECT_NEAR(second->transform().lossyScale().x, 0.5f, 1e-6f);
}

TEST_F(CanvasFit, SettingAWorldPositionPutsThePivotAtThatScreenPoint) {
  ds::Screen::SetSize(1280, 720);
  ds::Object* panel = MakeRect("Panel", canvasObj, {-200, 100}, {600, 400});
  ds::Object* card = MakeRect("Card", panel, {10, 10}, {100, 150});
  // Off centre on purpose: with a pivot in the middle, a mix-up of pivot and centre would not
  // show.
  card->rectTransform()->pivot = {0.2f, 0.9f};
  const Vector2 pointer{777, 333};
  card->transform().SetPosition(pointer);
  ExpectNear(card->transform().position().xy(), pointer);
  Vector2 local;
  ASSERT_TRUE(ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(card->rectTransform(), pointer, local));
  // Local points are measured from the pivot, so the point under the pivot is (0, 0).
  ExpectNear(local, {0, 0});
}

TEST_F(CanvasFit, ScreenPointToLocalPointFollowsCanvasScaleRotationAndScale) {
  ds::Screen::SetSize(1280, 720);  // canvas scale 2/3
  ds::Object* parent = MakeRect("Parent", canvasObj, {100, -50}, {800, 800});
  parent->transform().SetLocalScale({2, 2, 1});
  ds::Object* rect = MakeRect("Rect", parent, {100, 125}, {200, 100});
  ds::RectTransform* rt = rect->rectTransform();
  rt->pivot = {0, 0};
  rt->SetLocalEulerAngles({0, 0, 90});
  // Local (x, y) turned by 90 degrees is (-y, x); the parent doubles it.
  auto screenOf = [&](Vector2 local) {
    // For local (50, 20): turned it is (-20, 50), in the parent (80, 175), doubled (160, 350), and
    // with the parent's own offset (260, 300) in canvas units.
    const Vector2 inParent = Vector2{100, 125} + Vector2{-local.y, local.x};
    return ds::Canvas::ReferenceToScreen(Vector2{100, -50} + inParent * 2);
  };
  struct Case {
    Vector2 local;
    bool inside;
  };
  // With the pivot at its corner the rect covers x from 0 to 200 and y from 0 to 100. The last
  // three points lie above, left and right of it, yet still convert to a local point.
  const Case cases[] = {{{50, 20}, true}, {{199, 99}, true}, {{50, 120}, false}, {{-5, 50}, false}, {{210, 50}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.local.x) + "," + std::to_string(c.local.y));
    Vector2 got;
    ASSERT_TRUE(ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenOf(c.local), got));
    ExpectNear(got, c.local, 1e-2f);
    EXPECT_EQ(ds::RectTransformUtility::RectangleContainsScreenPoint(rt, screenOf(c.local)), c.inside);
  }
}

TEST_F(CanvasFit, ARectScaledToNothingHasNoLocalPoint) {
  ds::Object* rect = MakeRect("Flat", canvasObj, {0, 0}, {100, 100});
  // A scale of 0 squeezes all x onto one line and cannot be undone, so the conversion reports
  // false. A null rect, tried last, gives false too.
  rect->transform().SetLocalScale({0, 1, 1});
  Vector2 local{7, 7};
  EXPECT_FALSE(ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect->rectTransform(), {960, 540}, local));
  EXPECT_FALSE(ds::RectTransformUtility::RectangleContainsScreenPoint(rect->rectTransform(), {960, 540}));
  EXPECT_FALSE(ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {960, 540}, local));
}

}  // namespace
}  // namespace ui_test

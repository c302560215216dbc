// The window mask (drawing and hits only inside its rect) and objects scaled
// flat in depth (s, s, 0), which must still place dropped children and take
// hits where they are drawn.
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;
using ds::Vector3;

class MaskTest : public UiTest {
 protected:
  // Finds a graphic's entry in the draw list by object name, or gives null when it is not listed.
  // A picture clipped away completely is still listed, so ShowsThroughClip must be asked
  // separately.
  static const ds::DrawItem* ItemOf(const std::string& name) {
    for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder())
      if (d.graphic->name() == name) return &d;
    return nullptr;
  }
};

TEST_F(MaskTest, ChildrenAreHitAndShownOnlyInsideTheMaskRect) {
  ds::Object* window = MakeRect("Window", canvasObj, {0, 0}, {300, 200});
  window->AddComponent<ds::RectMask>();
  ds::Image* inside = MakeImage("Inside", window, {0, 0}, {300, 200});
  // It spans x 50 to 350 and the window -150 to 150, so just 50 to 150 can be hit. The checks
  // below use 100 on the inside and 250 on the outside.
  ds::Image* sliding = MakeImage("Sliding", window, {200, 0}, {300, 200});  // half out to the right
  ds::Image* gone = MakeImage("Gone", window, {-400, 0}, {300, 200});       // wholly out to the left
  (void)inside;
  (void)sliding;
  (void)gone;

  EXPECT_EQ(Events().Raycast(Screen({100, 0})), sliding->gameObject()) << "inside the window: the top picture";
  EXPECT_EQ(Events().Raycast(Screen({250, 0})), nullptr) << "the part of Sliding outside the window takes no hit";
  EXPECT_EQ(Events().Raycast(Screen({-400, 0})), nullptr) << "Gone is outside the window";
  ASSERT_NE(ItemOf("Gone"), nullptr);
  EXPECT_FALSE(ItemOf("Gone")->ShowsThroughClip());
  EXPECT_TRUE(ItemOf("Sliding")->ShowsThroughClip());
  const ds::Rect clip = ItemOf("Inside")->clip;
  // The clip rect is in screen pixels, so the window's corners are converted from canvas units
  // before comparing.
  const Vector2 lo = Screen({-150, -100}), hi = Screen({150, 100});
  EXPECT_NEAR(clip.x, lo.x, 0.01);
  EXPECT_NEAR(clip.y, lo.y, 0.01);
  EXPECT_NEAR(clip.width, hi.x - lo.x, 0.01);

  // Nested masks clip to their overlap; a disabled mask clips nothing.
  ds::Object* inner = MakeRect("Inner", window, {150, 0}, {300, 100});
  inner->AddComponent<ds::RectMask>();
  MakeImage("Deep", inner, {0, 0}, {300, 100});
  EXPECT_EQ(Events().Raycast(Screen({100, 0})), inner->children()[0].get());
  EXPECT_NE(Events().Raycast(Screen({200, 0})), inner->children()[0].get()) << "outside the outer window";
  // With the outer mask off, Gone can be hit at its own place again, without having moved.
  window->GetComponent<ds::RectMask>()->SetEnabled(false);
  EXPECT_EQ(Events().Raycast(Screen({-400, 0})), gone->gameObject());
}

// A z scale of 0 makes the block's matrix singular, so an ordinary inverse does not exist.
// Reparenting and hit tests both need to go from world to local space, and must do it on the flat
// plane.
TEST_F(MaskTest, FlatDepthScaleKeepsAChildWhereItWasDroppedAndTakesHits) {
  // A block scaled (0.8, 0.8, 0) as the step-ordering game scales its blocks.
  for (float s : {1.0f, 0.8f, 0.6f}) {
    SCOPED_TRACE(s);
    // Each scale starts from an empty world and fresh UI state, so no earlier block lies over the
    // new one.
    ds::World::Get().Reset();
    ds::Ui::Reset();
    canvasObj = ds::World::Get().Create("Canvas");
    canvasObj->AddComponent<ds::Canvas>();
    ds::Image* block = MakeImage("Block", canvasObj, {300, 100}, {200, 200});
    block->rectTransform()->SetLocalScale({s, s, 0});
    ds::Image* card = MakeImage("Card", canvasObj, {290, 90}, {100, 100});
    Step();
    const Vector3 before = card->rectTransform()->position();

    // The card sits 10 units left of the block's centre. Under a scale of 0.8 its local offset has
    // to become -12.5 for it to stay where it was on screen.
    card->gameObject()->SetParent(block->gameObject(), true);
    const Vector3 after = card->rectTransform()->position();
    EXPECT_NEAR(after.x, before.x, 0.01) << "keeping the world position under a flat parent";
    EXPECT_NEAR(after.y, before.y, 0.01);

    card->rectTransform()->SetPosition(block->rectTransform()->position());
    EXPECT_NEAR(card->rectTransform()->position().x, block->rectTransform()->position().x, 0.01);
    EXPECT_NEAR(card->rectTransform()->localPosition().x, 0, 0.01) << "moved to the block's centre";

    // The block is drawn 200*s wide around its centre and takes hits there.
    const Vector2 c = Screen({300, 100});
    // Half the block's drawn width in pixels: 100 units at scale 0.8 is 80, times the canvas
    // scale. The checks look one pixel to either side of that edge.
    const float edge = 100 * s * ds::Canvas::ScaleFactor();
    EXPECT_TRUE(block->rectTransform()->ContainsScreenPoint({c.x + edge - 1, c.y}));
    EXPECT_FALSE(block->rectTransform()->ContainsScreenPoint({c.x + edge + 1, c.y}));
  }
}

// The points all have z 0, the plane on which the flattened matrix can still be undone; a z value
// would be lost. With two axes flat there is no such plane, so the inverse is the identity and (5,
// 6, 7) comes back unchanged.
TEST(MatrixInverse, OneFlatAxisInvertsOnItsPlaneAndMoreFallBackToIdentity) {
  const ds::Matrix4 m = ds::Matrix4::TRS({40, -20, 5}, {0, 0, 30}, {0.5f, 2, 0});
  const ds::Matrix4 inv = m.Inverse();
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 3, 0}, Vector3{-7, 12, 0}}) {
    const Vector3 back = inv.MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
  const ds::Matrix4 two = ds::Matrix4::TRS({1, 2, 3}, {}, {0, 2, 0}).Inverse();
  EXPECT_EQ(two.MultiplyPoint({5, 6, 7}), Vector3(5, 6, 7));
}

}  // namespace
}  // namespace ui_test

/*
 * Checks the list of graphics that Ui gives for drawing: which ones are in it, their order from
 * back to front, and the layer and alpha worked out for each. The helpers ask for the list on each
 * call, so changes to the tree, a canvas or a group have to show at once, with no frame run in
 * between.
 */
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class DrawOrder : public UiTest {
 protected:
  static std::string Names() {
    std::string s;
    // A space follows the last name too, so the expected strings end with one.
    for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder()) s += d.graphic->name() + " ";
    return s;
  }
  static const ds::DrawItem* ItemOf(const std::string& name) {
    for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder())
      if (d.graphic->name() == name) return &d;
    // Null means that the graphic is not in the list.
    return nullptr;
  }
};

TEST_F(DrawOrder, TreeOrderUnlessACanvasOverridesTheLayer) {
  ds::Object* back = MakeImage("Back", canvasObj, {0, 0}, {10, 10})->gameObject();
  MakeImage("BackChild", back, {0, 0}, {10, 10});
  ds::Object* popup = MakeImage("Popup", canvasObj, {0, 0}, {10, 10})->gameObject();
  MakeImage("Front", canvasObj, {0, 0}, {10, 10});
  EXPECT_EQ(Names(), "Back BackChild Popup Front ");

  auto* layer = popup->AddComponent<ds::Canvas>();
  EXPECT_EQ(Names(), "Back BackChild Popup Front ") << "a nested canvas without override keeps its place";
  // The override lifts Popup and what is under it out of tree order into layer 3, past Front.
  // PopupChild, added afterwards, gets the layer from the canvas above it.
  layer->overrideSorting = true;
  layer->sortingOrder = 3;
  MakeImage("PopupChild", popup, {0, 0}, {10, 10});
  EXPECT_EQ(Names(), "Back BackChild Front Popup PopupChild ");
  EXPECT_EQ(ItemOf("PopupChild")->layer, 3);

  // A second root canvas draws over the first unless its order is lower.
  ds::Object* hud = ds::World::Get().Create("Hud");
  auto* hudCanvas = hud->AddComponent<ds::Canvas>();
  MakeImage("HudImage", hud, {0, 0}, {10, 10});
  EXPECT_EQ(Names(), "Back BackChild Front HudImage Popup PopupChild ");
  // Layers are compared before tree order: -1 sends the hud behind the first canvas, while Popup
  // at 3 stays last.
  hudCanvas->sortingOrder = -1;
  EXPECT_EQ(Names(), "HudImage Back BackChild Front Popup PopupChild ");

  // Hidden: inactive objects, disabled graphics, disabled canvases, and
  // graphics not under any canvas.
  back->SetActive(false);
  ds::Find("Front")->GetComponent<ds::Image>()->SetEnabled(false);
  // Turning off this canvas hides both Popup and PopupChild, though their objects stay active.
  layer->SetEnabled(false);
  ds::Object* loose = ds::World::Get().Create("Loose");
  loose->AddComponent<ds::Image>();
  EXPECT_EQ(Names(), "HudImage ");
}

TEST_F(DrawOrder, AlphaMultipliesDownTheGroups) {
  canvasObj->AddComponent<ds::CanvasGroup>()->alpha = 0.5f;
  ds::Object* panel = MakeRect("Panel", canvasObj, {0, 0}, {10, 10});
  panel->AddComponent<ds::CanvasGroup>()->alpha = 0.5f;
  ds::Text* label = MakeRect("Label", panel, {0, 0}, {10, 10})->AddComponent<ds::Text>();
  label->color.a = 0.5f;
  ds::Object* faded = MakeRect("Faded", panel, {0, 0}, {10, 10});
  faded->AddComponent<ds::CanvasGroup>()->alpha = 0;
  MakeImage("Ghost", faded, {0, 0}, {10, 10});
  // groupAlpha is the product of the groups alone, 0.5 * 0.5 = 0.25. alpha also takes in the
  // label's own colour: 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(ItemOf("Label")->groupAlpha, 0.25f);
  EXPECT_FLOAT_EQ(ItemOf("Label")->alpha, 0.125f);
  ASSERT_TRUE(ItemOf("Ghost")) << "alpha 0 is listed: it still takes hits";
  EXPECT_EQ(ItemOf("Ghost")->alpha, 0.0f);
  EXPECT_FLOAT_EQ(ds::CanvasGroup::EffectiveAlpha(label->gameObject()), 0.25f);
  // A disabled group has no effect.
  faded->GetComponent<ds::CanvasGroup>()->SetEnabled(false);
  // Only the two outer groups count now, 0.5 * 0.5, and the picture's own colour is opaque.
  EXPECT_FLOAT_EQ(ItemOf("Ghost")->alpha, 0.25f);
}

}  // namespace
}  // namespace ui_test

#pragma once
// The graphics the front end draws, bottom first, found by walking the live
// tree: only under an enabled Canvas, only active objects and enabled
// components. Layers come from canvases (a root canvas's sortingOrder, or a
// nested one with overrideSorting); within a layer, tree order (a parent
// before its children, later siblings on top). The list is kept between
// calls and walked again only when the tree, an active or enabled flag
// (World::stateVersion) or a canvas's sort fields changed; the alphas and
// raycast blocking are read afresh on every Build, as fades change them.
#include <cstdint>
#include <vector>

namespace ds {

class Graphic;
class InputField;

struct DrawItem {
  Graphic* graphic = nullptr;
  float groupAlpha = 1;     // product of the CanvasGroup alphas above it
  float alpha = 1;          // groupAlpha times the graphic's colour alpha
  int layer = 0;            // drawing layer (canvas sort order)
  uint32_t order = 0;       // tree order
  bool blocksRaycasts = true;  // no CanvasGroup above lets the pointer pass
  int groupNode = -1;          // the list's own: the innermost CanvasGroup above
};

class DrawList {
 public:
  static void Build();
  static void Invalidate();  // the next Build walks the tree again
  static const std::vector<DrawItem>& Items();
  // Enabled input fields on active objects under a canvas, in drawing order.
  static const std::vector<InputField*>& InputFields();
};

}  // namespace ds

#pragma once
// The graphics the front end draws, bottom first, found by walking the live
// tree: only under an enabled Canvas, only active objects and enabled
// components. Layers come from canvases (a root canvas's sortingOrder, or a
// nested one with overrideSorting); within a layer, tree order (a parent
// before its children, later siblings on top). Rebuilt on demand into
// buffers that keep their capacity.
#include <cstdint>
#include <vector>

#include "platform/core/transform.h"

namespace ds {

class Graphic;
class InputField;
class Object;

struct DrawItem {
  Graphic* graphic = nullptr;
  float groupAlpha = 1;     // product of the CanvasGroup alphas above it
  float alpha = 1;          // groupAlpha times the graphic's colour alpha
  int layer = 0;            // drawing layer (canvas sort order)
  uint32_t order = 0;       // tree order
  bool blocksRaycasts = true;  // no CanvasGroup above lets the pointer pass
  bool clipped = false;        // a RectMask above: drawn and hit only inside `clip`
  Rect clip;                   // screen pixels, origin bottom-left

  bool InsideClip(Vector2 screen) const { return !clipped || clip.Contains(screen); }
  // Whether any of the graphic's rect shows through the clip.
  bool ShowsThroughClip() const;
};

class DrawList {
 public:
  static void Build();
  // The graphics of an OffscreenSurface's subtree, bottom first, in the
  // surface's local units (Build leaves such subtrees out). `out` keeps its
  // capacity.
  static void BuildSurface(const Object* surface, std::vector<DrawItem>& out);
  static const std::vector<DrawItem>& Items();
  // Enabled input fields on active objects under a canvas, in drawing order.
  static const std::vector<InputField*>& InputFields();
};

}  // namespace ds

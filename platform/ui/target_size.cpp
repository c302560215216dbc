/*
 * Measures finger targets in canvas units, by two routes that meet in one size test.
 * CheckTargetSize works on a tree with no layout yet, so it derives the size from anchors, grid
 * cells and local scales, and reports to the Validation. SmallTargetsOnScreen takes the bounds of
 * what switch scanning lists and returns one line for each small control.
 */
#include "platform/ui/target_size.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

// Does not ask whether a component is enabled: a disabled handler still makes its object a
// control.
bool IsControl(const Object* o) {
  for (const auto& c : o->components()) {
    const Component* p = c.get();
    if (dynamic_cast<const Selectable*>(p) || dynamic_cast<const InputField*>(p) ||
        dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
        dynamic_cast<const IPointerClickHandler*>(p) || dynamic_cast<const IBeginDragHandler*>(p) ||
        dynamic_cast<const IDragHandler*>(p) || dynamic_cast<const IEndDragHandler*>(p) ||
        dynamic_cast<const IDropHandler*>(p))
      return true;
  }
  return false;
}

// The size the layout will give a rect (a built tree has not been laid out:
// the root canvas gets the reference size, a grid's cells its cell size).
Vector2 SizeOf(const Object* o) {
  const RectTransform* rt = o->rectTransform();
  if (!rt) return {};
  const Object* parent = o->parent();
  if (!parent) return o->GetComponent<Canvas>() ? Canvas::kReference : rt->sizeDelta;
  if (const auto* grid = parent->GetComponent<GridLayoutGroup>()) return grid->cellSize;
  // Recurses up to the root or a grid cell. Anchors 0 to 1 in a 1920 wide parent with sizeDelta
  // -20 give 1900; equal anchors leave sizeDelta alone.
  const Vector2 ps = SizeOf(parent);
  return {ps.x * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
          ps.y * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
}

std::string Number(float v) {
  const long r = std::lround(v);
  return std::to_string(r);
}

std::string TooSmall(Vector2 size) {
  // The half unit matches Number's rounding: 95.5 passes, 95.4 fails and reads as 95.
  if (size.x + 0.5f >= kMinTarget && size.y + 0.5f >= kMinTarget) return "";
  return "a target of " + Number(size.x) + "x" + Number(size.y) + " canvas units; a finger needs at least " +
         Number(kMinTarget) + "x" + Number(kMinTarget);
}

}  // namespace

void CheckTargetSize(const Graphic& g, Validation& v) {
  const Object* o = g.gameObject();
  if (!g.raycastTarget || !o || !o->rectTransform() || !IsControl(o)) return;
  Vector2 size = SizeOf(o);
  // Scales multiply up to, but not including, the root: 120 wide at 0.5 under 1.5 counts as 90. A
  // mirrored (negative) scale counts by its magnitude.
  for (const Object* p = o; p && p->parent(); p = p->parent()) {
    const Vector3 s = p->transform().localScale();
    size = {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  }
  if (const std::string why = TooSmall(size); !why.empty()) v.Error("", why);
}

std::vector<std::string> SmallTargetsOnScreen() {
  std::vector<std::string> out;
  const float scale = Canvas::ScaleFactor();
  for (Object* o : SwitchScan::Get().Controls()) {
    Vector2 lo, hi;  // screen pixels; a book page's things placed by its pose
    if (!Ui::ScreenBounds(o, lo, hi)) continue;
    // Back from pixels to canvas units: 180 pixels at scale 2 are 90.
    const Vector2 size{(hi.x - lo.x) / scale, (hi.y - lo.y) / scale};
    if (const std::string why = TooSmall(size); !why.empty()) out.push_back(o->Path() + ": " + why);
  }
  return out;
}

}  // namespace ds

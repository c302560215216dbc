/*
 * Computes the smallest screen-aligned box around the mask's four world corners, so a tilted rect
 * gives a box larger than itself; without a RectTransform the result is a default Rect.
 */
#include "platform/ui/rect_mask.h"

#include <algorithm>

namespace ds {
namespace {
const auto reg = Register<RectMask>("RectMask");
}  // namespace

Rect RectMask::ScreenBounds() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ds

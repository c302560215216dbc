/*
 * Applies a rect's local-to-world matrix to get screen pixels, or solves it backwards for x and y
 * to get local units; containment is then a plain check in local units, so rotated rects need no
 * case of their own.
 */
#include "platform/ui/rect_transform_utility.h"

#include <cmath>

namespace ds {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector2& local) {
  if (!rect) return false;
  // world.xy = A * local.xy + t.xy for points on the rect's plane (local z 0).
  const Matrix4 m = rect->LocalToWorld();
  const float a = m.m[0], b = m.m[4], c = m.m[1], d = m.m[5];
  const float det = a * d - b * c;
  // Written as a negated comparison so that a NaN determinant is refused too.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const float x = screen.x - m.m[12], y = screen.y - m.m[13];
  // Cramer's rule: a=2, d=4, b=c=0 and offset (6, 8) give (3, 2).
  local = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 local) {
  if (!rect) return local;
  return rect->LocalToWorld().MultiplyPoint({local.x, local.y, 0}).xy();
}

}  // namespace ds

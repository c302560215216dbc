#pragma once
// Screen points and rects. The screen looks straight down the z axis, so a
// screen point meets a rect's plane where the rect's x and y map onto it;
// rotation and scale of the rect and of its parents count.
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace ds {

class RectTransformUtility {
 public:
  // The point in the rect's local units (measured from its pivot). False
  // when the rect is seen edge-on or scaled to nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen);
  // The screen position of a local point of the rect.
  static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 local);
};

}  // namespace ds

#pragma once
// Clips its object's subtree to its rect: graphics below it are drawn only
// inside the rect and take pointer hits only there (a window that pictures
// slide through). The clip is the rect's screen-aligned bounds; masks inside
// masks clip to the overlap.
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace ds {

class RectMask : public Component {
 public:
  // The rect's bounds in screen pixels (origin bottom-left).
  Rect ScreenBounds() const;
};

}  // namespace ds

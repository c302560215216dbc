#pragma once
// A box in the plane of its page target: a tap area of the book's content
// and, through its enabled flag, the sign that its page is in view (the
// tracking switches the colliders under a target on and off with the page).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ds {

class BoxCollider : public Component {
 public:
  Vector2 center{};          // in the object's local units
  Vector2 size{100, 100};

  // The point, in the page target's units, lies in the box (after the
  // object's placement, rotation and scale under the target).
  bool ContainsPagePoint(Vector2 page) const;
};

}  // namespace ds

#pragma once
// Something drawn in a rect: the base of Image and Text. A graphic with
// raycastTarget takes pointer hits anywhere inside its rect (also where it
// draws nothing, so a clear image makes a hit area).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ds {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The point (screen pixels) lies inside this graphic's rect, after the
  // object's rotation and scale.
  bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace ds

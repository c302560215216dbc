#pragma once
// Inner margins of a rect (a layout's padding), in canvas units.
#include "platform/core/registry.h"

namespace ds {

struct RectOffset : ValueStruct {
  float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace ds

#pragma once
// What a pointer handler is told: where the pointer is, where it was pressed
// and which objects took the press and the drag.
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ds {

class Object;

struct PointerEventData {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the previous pointer event
  Vector2 pressPosition;  // where the current press began
  Ref<Object> hovered;          // topmost hit under the pointer (may handle nothing)
  Ref<Object> rawPointerPress;  // what the press hit
  Ref<Object> pointerPress;     // the object that took the press
  Ref<Object> pointerDrag;      // the object that takes drag events
  bool dragging = false;        // begin-drag has been sent for this press
  int clickCount = 0;           // 2 for a double click on the same object
  float clickTime = 0;          // Time::time of the last click
};

}  // namespace ds

#pragma once
// Keys and the pointer as game code polls them. The front end (or a
// playscript) injects key events; they are applied in the input phase of the
// next frame, in order with pointer events, so GetKeyDown and GetKeyUp hold
// for exactly one frame. Key names: "Escape", "Return", "Tab", "Backspace",
// "Left", "Right", "Up", "Down", "Space", "LeftShift", letters and digits
// ("a", "7"); letters compare without case.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ds {

class Input {
 public:
  static bool GetKey(std::string_view name);      // held
  static bool GetKeyDown(std::string_view name);  // went down this frame
  static bool GetKeyUp(std::string_view name);    // came up this frame
  static Vector2 PointerPosition();               // screen pixels
  static bool PointerDown();                      // the button is held
  static bool PointerPressedThisFrame();
  static bool PointerReleasedThisFrame();

  // Injection. `repeat` is a key held down that repeats: it edits text but
  // is no new GetKeyDown.
  static void KeyDown(std::string_view name, bool repeat = false);
  static void KeyUp(std::string_view name);

  // Used by the event system while it dispatches.
  static void BeginFrame();  // clears last frame's edges
  static void ApplyKey(std::string_view name, bool down, bool repeat);
  static void ApplyPointer(Vector2 position, int change);  // -1 released, 0 moved, 1 pressed
  static void Reset();

 private:
  struct Key {
    std::string name;
    bool held = false, down = false, up = false;
  };
  static Key* Find(std::string_view name);
  static std::vector<Key>& Keys();
};

}  // namespace ds

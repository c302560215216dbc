#pragma once
// Turns SDL's events into the UI's: mouse and touch into pointer events
// (screen pixels, y up), keys into Input key events by name, typed text and
// the IME's composition into the focused field. The first finger down is
// the pointer until it lifts; other fingers are ignored, and the mouse
// events SDL makes up from touches are dropped so nothing arrives twice.
#include <SDL_events.h>

#include <string>

#include "platform/core/math.h"

namespace ds {

class SdlInput {
 public:
  // The window's size in SDL's window units and its drawable size in pixels
  // (they differ on high-DPI screens). Mouse positions are in window units,
  // fingers in 0..1 of the window.
  void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
  // Feeds one event to the UI; false when it is not one of ours.
  bool Handle(const SDL_Event& e);
  // The UI's name for a key ("Escape", "Return", "a", "F11"); empty for
  // keys the UI has no name for.
  static std::string KeyName(SDL_Keycode key);
  bool fingerDown() const { return fingerActive_; }

 private:
  Vector2 FromWindow(float x, float y) const;  // window units, y down
  Vector2 FromFinger(float x, float y) const;  // 0..1, y down
  float winW_ = 1920, winH_ = 1080, pixW_ = 1920, pixH_ = 1080;
  bool fingerActive_ = false;
  SDL_FingerID finger_ = 0;
  SDL_TouchID touch_ = 0;
  bool mouseDown_ = false;
};

}  // namespace ds

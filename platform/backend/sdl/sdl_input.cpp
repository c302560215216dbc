/*
 * Takes SDL events one at a time through Handle, where true means the event was used, and passes
 * them on to EventSystem and Input. Positions first go through FromWindow or FromFinger, which
 * rely on the sizes last given to SetSizes, so it has to be called again when the window changes
 * size. Mouse and finger share one pointer: whichever goes down first holds it, and presses of the
 * other are ignored until it is released.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include <algorithm>

#include "platform/ui/event_system.h"
#include "platform/ui/input.h"

namespace ds {

void SdlInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
  // Sizes below 1 become 1, so FromWindow does not divide by zero when a window is reported as 0
  // by 0.
  winW_ = static_cast<float>(std::max(windowW, 1));
  winH_ = static_cast<float>(std::max(windowH, 1));
  pixW_ = static_cast<float>(std::max(pixelW, 1));
  pixH_ = static_cast<float>(std::max(pixelH, 1));
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  // Scales window units to pixels and turns y upwards: with a 960x540 window over 1920x1080
  // pixels, (240, 135) becomes (480, 1080 - 270) = (480, 810).
  return {x * pixW_ / winW_, pixH_ - y * pixH_ / winH_};
}

// Needs no window size, as the input is already a fraction: (0.25, 0.25) over 1920x1080 pixels
// gives (480, 810).
Vector2 SdlInput::FromFinger(float x, float y) const { return {x * pixW_, (1 - y) * pixH_}; }

std::string SdlInput::KeyName(SDL_Keycode k) {
  // SDL's codes for letters and digits are their ASCII characters, lower case for letters, so
  // Shift with A is still "a".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape";  // a phone's back button
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "KeypadEnter";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_DELETE: return "Delete";
    case SDLK_SPACE: return "Space";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    default: return {};
  }
}

bool SdlInput::Handle(const SDL_Event& e) {
  EventSystem& es = EventSystem::Get();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (fingerActive_) return false;  // a finger already holds the pointer
        mouseDown_ = true;
        es.PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      } else {
        // A release counts only after a press that was accepted, so an ignored press does not lead
        // to a lone PointerUp.
        if (!mouseDown_) return false;
        mouseDown_ = false;
        es.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) return false;
      es.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      if (fingerActive_ || mouseDown_) return false;
      fingerActive_ = true;
      finger_ = e.tfinger.fingerId;
      touch_ = e.tfinger.touchId;
      es.PointerDown(FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      // Finger and touch device must both match. A second finger still down when the first lifts
      // stays ignored, because only a new SDL_FINGERDOWN sets fingerActive_ again.
      if (!fingerActive_ || e.tfinger.fingerId != finger_ || e.tfinger.touchId != touch_) return false;
      es.PointerMove(FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!fingerActive_ || e.tfinger.fingerId != finger_ || e.tfinger.touchId != touch_) return false;
      fingerActive_ = false;
      es.PointerUp(FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) return false;
      if (e.type == SDL_KEYDOWN) Input::KeyDown(name, e.key.repeat != 0);
      else Input::KeyUp(name);
      return true;
    }
    case SDL_TEXTINPUT:
      es.TypeText(e.text.text);
      // The text is final now, so the composition that led to it is cleared and does not stay
      // beside it.
      es.SetComposition("");
      return true;
    case SDL_TEXTEDITING:
      es.SetComposition(e.edit.text);
      return true;
    case SDL_TEXTEDITING_EXT:
      es.SetComposition(e.editExt.text ? e.editExt.text : "");
      return true;
    default:
      return false;
  }
}

}  // namespace ds

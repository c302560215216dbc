#pragma once
// Pointer, key and text events, queued by the front end or a playscript and
// dispatched in the input phase of the next frame, in the order they came.
//
// Pointer: a press goes to the first object, from the topmost hit graphic
// upwards, that handles it; moving beyond dragThreshold from the press
// position sends begin-drag (then drag on every move) to the first object
// from the press hit upwards that handles dragging. At the release after a
// drag: drop (to the handler above what is under the pointer now), end-drag,
// then pointer-up to the pressed object; without a drag: pointer-up, then a
// click when press and release reach the same click handler.
//
// A queued press that begins just after the item under the finger changed
// presses nothing (PressGuard), so a double tap does not skip a screen.
//
// Keys and text go to the focused InputField: typed text, Backspace, Enter
// (submit), and Tab (focus the next field in drawing order; Shift for the one
// before).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/press_guard.h"

namespace ds {

class Graphic;
class InputField;
class Object;

// Sees each queued pointer event before the event system dispatches it and
// may take it (tap to carry lives here). Events it sends on go through
// EventSystem::Dispatch, past the hook.
class PointerHook {
 public:
  enum class Phase { Down, Move, Up };
  virtual ~PointerHook() = default;
  virtual void BeforeEvents() {}                       // every input phase, first
  virtual bool Take(Phase phase, Vector2 screen) = 0;  // true: not dispatched
  virtual void Reset() {}
};

struct RaycastResult {
  Object* object = nullptr;
  Graphic* graphic = nullptr;
  int layer = 0;
};

class EventSystem {
 public:
  static EventSystem& Get();
  float dragThreshold = 10;  // screen pixels

  // Injection (screen pixels, origin bottom-left, y up).
  void PointerDown(Vector2 screen);
  void PointerMove(Vector2 screen);
  void PointerUp(Vector2 screen);
  // A switch's select: a press and a release there. Not a finger, so the
  // double-tap guard leaves it alone (the scanner has its own).
  void SelectAt(Vector2 screen);
  void TypeText(std::string_view utf8);
  void SetComposition(std::string_view utf8);  // the IME's uncommitted text
  void QueueKey(std::string_view name, bool down, bool repeat);

  // Asked for the hit where no UI graphic takes the point: the book's page
  // content, behind every widget. Returns the hit object or null.
  void SetBehindRaycaster(std::function<Object*(Vector2 screen)> raycaster) { behind_ = std::move(raycaster); }
  // And where that content is shown, so scanning reaches it and the access
  // frames go round it: every object of it that takes hits now (appended),
  // and a point of such an object's world (its page's units) on screen,
  // false for an object that is not behind.
  struct BehindPlaces {
    std::function<void(std::vector<Object*>& out)> hittables;
    std::function<bool(const Object* o, Vector2 world, Vector2& screen)> toScreen;
  };
  void SetBehindPlaces(BehindPlaces places) { places_ = std::move(places); }
  void BehindHittables(std::vector<Object*>& out) const {
    if (places_.hittables) places_.hittables(out);
  }
  bool BehindToScreen(const Object* o, Vector2 world, Vector2& screen) const {
    return places_.toScreen && places_.toScreen(o, world, screen);
  }

  // Hits at a screen point, topmost first; valid until the next call.
  const std::vector<RaycastResult>& RaycastAll(Vector2 screen);
  Object* Raycast(Vector2 screen);

  InputField* focused() const;
  void SetFocus(InputField* field);  // the old field's edit ends (onEndEdit)
  void DropFocus(InputField* field); // ends it without events (a field switched off)
  const PointerEventData& pointer() const { return data_; }
  bool pressed() const { return pressed_; }

  // Access: one hook in front of the pointer events; events straight to the
  // handlers; the press under way ends without a click (a hold spoke it).
  void SetPointerHook(PointerHook* hook) { hook_ = hook; }
  void Dispatch(PointerHook::Phase phase, Vector2 screen);
  void CancelClick() { clickTarget_ = nullptr; }

  // Seconds until a finger's press at this point is no longer taken for the
  // second tap of a double tap (PressGuard); 0: it would be pressed.
  double PressGuardLeft(Vector2 screen);

  // The input phase: apply the queued events.
  void Process();
  // Forgets queued events, the press, the drag and the focus.
  void Reset();

 private:
  EventSystem() = default;
  enum class Kind { Down, Move, Up, Text, Composition, Key };
  struct Queued {
    Kind kind;
    Vector2 pos;
    std::string text;
    bool down = false, repeat = false;
    bool finger = true;  // Down/Up: the double-tap guard looks at it
  };
  Object* HitTop(Vector2 screen);  // builds the draw list first
  void Move(Vector2 screen);
  void Down(Vector2 screen);
  void Up(Vector2 screen);
  void Key(const std::string& name, bool down, bool repeat);
  void FocusNext(bool backwards);

  std::vector<Queued> queue_, work_;
  std::vector<RaycastResult> hits_;
  PointerEventData data_;
  Ref<Object> clickTarget_;  // click handler above the press hit
  Ref<Object> lastClicked_;
  bool pressed_ = false;
  Ref<InputField> focus_;
  PointerHook* hook_ = nullptr;
  PressGuard guard_;
  bool guarded_ = false;  // the press under way is held back by the guard
  std::function<Object*(Vector2)> behind_;
  BehindPlaces places_;
};

}  // namespace ds

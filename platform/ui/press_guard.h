#pragma once
// Double taps: children tap twice, about 0.1-0.2 s apart, and the second tap
// must not press what the first tap's screen put under the finger. The guard
// watches the item under the finger's last place (the first object there,
// from the hit upwards, that handles a pointer event; whether it is
// interactable; where its centre is). A press that begins less than kSeconds
// after that item changed (another item, none, moved, or became interactable)
// and lands near that place or on that item presses nothing: its press, moves
// and release are not dispatched. Presses elsewhere, and presses the access
// parts replay (EventSystem::Dispatch), are not looked at.
#include "platform/core/math.h"
#include "platform/core/handle.h"

namespace ds {

class Object;

class PressGuard {
 public:
  static constexpr double kSeconds = 0.4;
  static constexpr float kNearUnits = 60;   // canvas units around the finger's last place
  static constexpr float kMovedUnits = 20;  // the item's centre moved this far: it moved

  // Each input phase, before its events: has the item there changed?
  void Sample(double now);
  // The finger came down or went up here (a press the guard let through, or
  // one it held back: the finger is here either way).
  void Watch(Vector2 screen, double now);
  // Seconds until a press at this point would be pressed (0: it would be).
  double Left(Vector2 screen, double now);
  void Reset();

 private:
  struct Seen {
    Ref<Object> item;
    bool interactable = false;
    Vector2 centre;
  };
  static Seen At(Vector2 screen);
  bool Differs(const Seen& now) const;

  bool watching_ = false;
  Vector2 at_;
  Seen seen_;
  double changedAt_ = -1e9;
};

}  // namespace ds

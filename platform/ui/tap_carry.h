#pragma once
// Tap to carry: a tap on something that can be dragged picks it up (it is
// framed and stays where it is). While it is carried, a tap on a place that
// takes a drop, or on empty space (nothing there handles the pointer), plays
// through the event system the drag a finger would make from the item to
// that place: press on the item, a move there (begin-drag, drag), release
// there (drop where a drop handler takes it, end-drag, pointer-up), one step
// a frame, so game code cannot tell it from a drag; on empty space that is
// end-drag with no drop, and the game puts the item back as it would for a
// finger. A piece whose own tap means something (a bound click, not a
// button) takes the drop like a place does: a drag there would end there.
// A press on anything else (a button, another card without a click, the
// carried item) ends the carry and is an ordinary press there; a press that moves
// past the drag threshold is the finger's own drag. Pointer events that come
// while a carried drag is played wait for its end. Path drags by taps
// (TapPath) are asked first while nothing is carried.
#include <vector>

#include "platform/ui/event_system.h"

namespace ds {

class TapCarry : public PointerHook {
 public:
  static TapCarry& Get();
  Object* carried() const { return carried_.Get(); }

  void BeforeEvents() override;
  bool Take(Phase phase, Vector2 screen) override;
  void Reset() override;

  // What a tap at this point would do while carrying (scanning asks too).
  static Object* DraggableAt(Vector2 screen);
  static Object* DropTargetAt(Vector2 screen);
  // Nothing there handles a pointer event (a background, a plain picture).
  static bool IsEmptySpace(Vector2 screen);

 private:
  TapCarry() = default;
  void SetCarried(Object* o);
  void TapThrough(Vector2 down, Vector2 up);
  bool StartDelivery(Vector2 to);  // false: the item cannot be pressed now

  enum class State { Idle, Holding, Delivering };
  State state_ = State::Idle;
  Ref<Object> carried_;
  Ref<Object> putBack_;           // a press on the carried item: its tap must not pick it up again
  Vector2 downAt_;                // Holding: the press not yet sent on
  Vector2 to_;                    // Delivering: where the drop goes
  int step_ = 0;
  struct Held { Phase phase; Vector2 at; };
  std::vector<Held> deferred_;    // real events that came during a delivery
};

}  // namespace ds

#pragma once
// Tap to carry: a tap on something that can be dragged picks it up (it is
// highlighted and stays where it is); a tap on a place that takes a drop
// then plays, through the event system, the drag a finger would make from
// the item to that place: press on the item, a move there (begin-drag,
// drag), release there (drop, end-drag, pointer-up), one step a frame, so
// game code cannot tell it from a drag. A tap anywhere else, or on the
// carried item, ends the carry and is an ordinary tap there (the pickup sent
// no drag events, so none are owed). A press that turns into a drag ends the
// carry and is that drag. Pointer events that come while a carried drag is
// being played wait for its end.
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

#include "platform/ui/tap_carry.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/access_highlight.h"
#include "platform/ui/access_options.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/tap_path.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

const bool installed = (EventSystem::Get().SetPointerHook(&TapCarry::Get()), true);

bool Usable(const Component* c) { return c->isActiveAndEnabled(); }

bool WantsDrag(const Object* o) {
  for (const auto& c : o->components()) {
    if (!Usable(c.get())) continue;
    if (auto* h = dynamic_cast<const ICarryHints*>(c.get())) {
      if (h->TakesDrag()) return true;
    } else if (dynamic_cast<const IBeginDragHandler*>(c.get()) || dynamic_cast<const IDragHandler*>(c.get()) ||
               dynamic_cast<const IEndDragHandler*>(c.get())) {
      return true;
    }
  }
  return false;
}

template <class H>
bool HandlesAny(const Object* o) {
  for (const auto& c : o->components())
    if (Usable(c.get()) && dynamic_cast<const H*>(c.get())) return true;
  return false;
}

bool WantsDrop(const Object* o) {
  for (const auto& c : o->components()) {
    if (!Usable(c.get())) continue;
    if (auto* h = dynamic_cast<const ICarryHints*>(c.get())) {
      if (h->TakesDrop()) return true;
    } else if (dynamic_cast<const IDropHandler*>(c.get())) {
      return true;
    }
  }
  return false;
}

// A piece whose own tap means something (it speaks, say): the first click
// handler above the hit has a click bound and is no button or field. A drag
// onto it ends there, so the carried item's drop wins over that tap.
bool TapMeansSomething(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    if (!HandlesAny<IPointerClickHandler>(o)) continue;
    if (HandlesAny<Selectable>(o)) return false;
    for (const auto& c : o->components()) {
      if (!Usable(c.get()) || !dynamic_cast<const IPointerClickHandler*>(c.get())) continue;
      const auto* h = dynamic_cast<const ICarryHints*>(c.get());
      if (!h || h->TakesClick()) return true;
    }
    return false;
  }
  return false;
}

// Whether anything from the hit upwards handles some pointer event: empty
// space and plain pictures do not (a carried drag may end there, and the
// game decides, as it would for a finger).
bool TakesPointer(const Object* hit) {
  for (const Object* o = hit; o; o = o->parent())
    if (HandlesAny<IPointerDownHandler>(o) || HandlesAny<IPointerUpHandler>(o) || HandlesAny<IPointerClickHandler>(o) ||
        HandlesAny<IBeginDragHandler>(o) || HandlesAny<IDragHandler>(o) || HandlesAny<IEndDragHandler>(o) ||
        HandlesAny<IDropHandler>(o))
      return true;
  return false;
}

float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

}  // namespace

TapCarry& TapCarry::Get() {
  static TapCarry carry;
  return carry;
}

// The object the event system would make the drag object, if it means a drag.
Object* TapCarry::DraggableAt(Vector2 screen) {
  for (Object* o = EventSystem::Get().Raycast(screen); o; o = o->parent())
    if (HandlesAny<IBeginDragHandler>(o) || HandlesAny<IDragHandler>(o) || HandlesAny<IEndDragHandler>(o))
      return WantsDrag(o) ? o : nullptr;
  return nullptr;
}

// The object a drop there would reach, if it means something to it.
Object* TapCarry::DropTargetAt(Vector2 screen) {
  for (Object* o = EventSystem::Get().Raycast(screen); o; o = o->parent())
    if (HandlesAny<IDropHandler>(o)) return WantsDrop(o) ? o : nullptr;
  return nullptr;
}

bool TapCarry::IsEmptySpace(Vector2 screen) { return !TakesPointer(EventSystem::Get().Raycast(screen)); }

void TapCarry::SetCarried(Object* o) {
  carried_ = o;
  AccessHighlight::Show(AccessHighlight::Kind::Carry, o);
}

void TapCarry::BeforeEvents() {
  TapPath::BeforeEvents();
  if (carried_ && !carried_->ActiveInHierarchy() && state_ != State::Delivering) SetCarried(nullptr);
  if (!carried_ && state_ == State::Holding) {
    // The item went while a press waited: that press is an ordinary one.
    state_ = State::Idle;
    EventSystem::Get().Dispatch(Phase::Down, downAt_);
  }
  if (state_ != State::Delivering) return;
  EventSystem& es = EventSystem::Get();
  if (step_ == 1) {
    // Far enough from the press for begin-drag, as a finger would be.
    const Vector2 from = es.pointer().pressPosition;
    if (Distance(to_, from) < es.dragThreshold) es.Dispatch(Phase::Move, from + Vector2{es.dragThreshold + 1, 0});
    es.Dispatch(Phase::Move, to_);
    step_ = 2;
    return;
  }
  es.Dispatch(Phase::Up, to_);
  state_ = State::Idle;
  SetCarried(nullptr);
  std::vector<Held> later;
  later.swap(deferred_);
  for (const Held& h : later)
    if (!Take(h.phase, h.at)) es.Dispatch(h.phase, h.at);
}

bool TapCarry::StartDelivery(Vector2 to) {
  EventSystem& es = EventSystem::Get();
  const Vector2 from = Ui::ScreenCenter(carried_.Get());
  Object* hit = es.Raycast(from);
  if (!hit || !IsWithin(hit, carried_.Get())) {
    // Something covers the item now: a press there would not reach it.
    SetCarried(nullptr);
    return false;
  }
  state_ = State::Delivering;
  to_ = to;
  step_ = 1;
  es.Dispatch(Phase::Down, from);
  return true;
}

// An ordinary press and release, which picks up what it tapped if that drags.
void TapCarry::TapThrough(Vector2 down, Vector2 up) {
  EventSystem& es = EventSystem::Get();
  es.Dispatch(Phase::Down, down);
  Take(Phase::Up, up);
}

bool TapCarry::Take(Phase phase, Vector2 p) {
  EventSystem& es = EventSystem::Get();
  if (state_ == State::Delivering) {
    deferred_.push_back({phase, p});
    return true;
  }
  if (!AccessOptions::Get().TapsCarry()) {
    if (carried_) SetCarried(nullptr);
    if (state_ == State::Holding) {
      state_ = State::Idle;
      es.Dispatch(Phase::Down, downAt_);
    }
    return false;
  }
  if (state_ == State::Idle && !carried_ && TapPath::Take(phase, p)) return true;
  if (state_ == State::Holding) {
    if (phase == Phase::Down) {  // a press we never heard end
      state_ = State::Idle;
      TapThrough(downAt_, downAt_);
      return Take(phase, p);
    }
    if (Distance(p, downAt_) >= es.dragThreshold) {
      // A drag after all: the carry ends and the drag is the finger's own.
      state_ = State::Idle;
      SetCarried(nullptr);
      es.Dispatch(Phase::Down, downAt_);
      return false;
    }
    if (phase == Phase::Move) return true;
    state_ = State::Idle;
    if (!StartDelivery(downAt_)) TapThrough(downAt_, p);
    return true;
  }
  if (phase == Phase::Down && carried_) {
    Object* item = carried_.Get();
    Object* hit = es.Raycast(p);
    if (!IsWithin(hit, item) && (DropTargetAt(p) || !TakesPointer(hit) || TapMeansSomething(hit))) {
      // A tap here delivers, a drag from here is the finger's own: wait and see.
      state_ = State::Holding;
      downAt_ = p;
      return true;
    }
    // Anywhere else the press is an ordinary one, and the carry is over.
    putBack_ = IsWithin(es.Raycast(p), item) ? item : nullptr;
    SetCarried(nullptr);
    return false;
  }
  if (phase == Phase::Up && es.pressed() && !es.pointer().dragging &&
      Distance(p, es.pointer().pressPosition) < es.dragThreshold) {
    Ref<Object> item = es.pointer().pointerDrag;
    const bool picks = item && WantsDrag(item.Get()) && item != putBack_;
    putBack_ = nullptr;
    es.Dispatch(Phase::Up, p);
    if (picks && item && item->ActiveInHierarchy()) SetCarried(item.Get());
    return true;
  }
  if (phase == Phase::Up) putBack_ = nullptr;
  return false;
}

void TapCarry::Reset() {
  TapPath::Reset();
  state_ = State::Idle;
  carried_ = nullptr;
  putBack_ = nullptr;
  deferred_.clear();
  step_ = 0;
}

}  // namespace ds

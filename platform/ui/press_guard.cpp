/*
 * Remembers the pointer-handling item under the finger's last place and when it last changed, and
 * from that works out how long a new press must still wait. Watch and Left both call Sample first,
 * so they judge the screen as it is now. The caller passes in the time, and all calls must use the
 * same clock.
 */
#include "platform/ui/press_guard.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

bool HandlesPointer(const Object* o) {
  for (const auto& c : o->components()) {
    if (!c->isActiveAndEnabled()) continue;
    const Component* p = c.get();
    if (dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
        dynamic_cast<const IPointerClickHandler*>(p) || dynamic_cast<const IBeginDragHandler*>(p) ||
        dynamic_cast<const IDragHandler*>(p) || dynamic_cast<const IEndDragHandler*>(p) ||
        dynamic_cast<const IDropHandler*>(p))
      return true;
  }
  return false;
}

bool Interactable(const Object* o) {
  // The first Selectable on the object decides; an object without one counts as interactable.
  for (const auto& c : o->components())
    if (const auto* s = dynamic_cast<const Selectable*>(c.get())) return s->IsInteractable();
  return true;
}

float Units(float canvasUnits) { return canvasUnits * Canvas::ScaleFactor(); }

}  // namespace

PressGuard::Seen PressGuard::At(Vector2 screen) {
  Seen s;
  for (Object* o = EventSystem::Get().Raycast(screen); o; o = o->parent()) {
    if (!HandlesPointer(o)) continue;
    s.item = o;
    s.interactable = Interactable(o);
    s.centre = Ui::ScreenCenter(o);
    break;
  }
  return s;
}

bool PressGuard::Differs(const Seen& now) const {
  if (now.item.Get() != seen_.item.Get()) return true;
  if (!now.item) return false;
  return now.interactable != seen_.interactable || (now.centre - seen_.centre).Length() >= Units(kMovedUnits);
}

void PressGuard::Sample(double now) {
  if (!watching_) return;
  Seen s = At(at_);
  if (!Differs(s)) return;
  seen_ = s;
  changedAt_ = now;
}

void PressGuard::Watch(Vector2 screen, double now) {
  // Sampling comes first so that a change at the old place is stamped before seen_ is overwritten;
  // otherwise a nearby new place would inherit a stale time.
  Sample(now);
  // A new place has no history the guard knows of.
  if (!watching_ || (screen - at_).Length() > Units(kNearUnits)) changedAt_ = -1e9;
  watching_ = true;
  at_ = screen;
  seen_ = At(screen);
}

double PressGuard::Left(Vector2 screen, double now) {
  if (!watching_) return 0;
  Sample(now);
  // An item that changed at 10.0 leaves 0.25 s for a press at 10.15 and nothing from 10.4 on.
  const double left = kSeconds - (now - changedAt_);
  if (left <= 1e-9) return 0;
  const bool near = (screen - at_).Length() <= Units(kNearUnits);
  // Away from the finger's place, a press still waits if it hits the watched item itself, which
  // may be large or have moved.
  if (!near && !(seen_.item && At(screen).item.Get() == seen_.item.Get())) return 0;
  return left;
}

void PressGuard::Reset() {
  watching_ = false;
  seen_ = Seen{};
  changedAt_ = -1e9;
}

}  // namespace ds

/*
 * Registers the seven events under the names a scene binds them by, and runs an event's handlers
 * while its data is published in the shared current_.
 */
#include "shell/pointer_event_trigger.h"

namespace {
using T = PointerEventTrigger;
const auto reg = ds::Register<T>("PointerEventTrigger")
                     .Field("onPointerDown", &T::onPointerDown)
                     .Field("onPointerUp", &T::onPointerUp)
                     .Field("onPointerClick", &T::onPointerClick)
                     .Field("onBeginDrag", &T::onBeginDrag)
                     .Field("onDrag", &T::onDrag)
                     .Field("onDrop", &T::onDrop)
                     .Field("onEndDrag", &T::onEndDrag);
}  // namespace

void PointerEventTrigger::Pass(const ds::Event& handlers, ds::PointerEventData& e) {
  // A handler may cause another pointer event; putting back the outer one lets nested passes
  // unwind, ending at null.
  ds::PointerEventData* outer = current_;
  current_ = &e;
  handlers.Invoke();
  current_ = outer;
}

#pragma once
// A pointer-event forwarder whose end of a drag only goes to the debug log;
// every other event reaches the handlers chosen in the scene.
#include "shell/pointer_event_trigger.h"

class DraggableTrigger : public PointerEventTrigger {
 public:
  void OnEndDrag(ds::PointerEventData& e) override;
  bool TakesDrag() const override { return onBeginDrag.ListenerCount() + onDrag.ListenerCount() > 0; }
};

/*
 * Registers the trigger under its base and answers the end of a drag with a log line alone.
 */
#include "shell/draggable_trigger.h"

namespace {
const auto reg = ds::Register<DraggableTrigger>("DraggableTrigger").Base<PointerEventTrigger>();
}  // namespace

void DraggableTrigger::OnEndDrag(ds::PointerEventData&) { ds::Debug::Log("OnEndDrag called."); }

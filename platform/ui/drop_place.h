#pragma once
// Marks a place a dragged thing is let go on where the game judges the drop
// by where the drag ends, not by a drop handler (the toilet queue's signs):
// tap to carry and switch scanning treat it as a target like any drop
// handler. The drop event it takes does nothing; the game's end-drag
// decides. A place needs a graphic that takes hits on it or below it, else
// no press reaches it (`--check-content` says so).
#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace ds {

class DropPlace : public Component, public IDropHandler {
 public:
  void OnDrop(PointerEventData&) override {}
};

}  // namespace ds

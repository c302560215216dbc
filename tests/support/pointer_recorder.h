/*
 * Gathers pointer events into one shared list of strings, so that their order can be compared
 * afterwards. Each handler joins what name() returns with an event word and appends it, so entries
 * from several recorders interleave in the order of the calls. The list lives as long as the
 * process and no handler empties it, so a test that compares the whole log has to clear it first.
 */
#pragma once
// A component that writes "name:event" for every pointer event it gets, so a
// test can compare the order of events with what it expects.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace dstest {

class PointerRecorder : public ds::Component,
                 public ds::IPointerDownHandler,
                 public ds::IPointerUpHandler,
                 public ds::IPointerClickHandler,
                 public ds::IBeginDragHandler,
                 public ds::IDragHandler,
                 public ds::IDropHandler,
                 public ds::IEndDragHandler {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void OnPointerDown(ds::PointerEventData&) override { Log().push_back(name() + ":down"); }
  void OnPointerUp(ds::PointerEventData&) override { Log().push_back(name() + ":up"); }
  void OnPointerClick(ds::PointerEventData&) override { Log().push_back(name() + ":click"); }
  void OnBeginDrag(ds::PointerEventData&) override { Log().push_back(name() + ":begin"); }
  void OnDrag(ds::PointerEventData&) override { Log().push_back(name() + ":drag"); }
  // The entry also names the dragged object: A dropped on B gives "B:drop(A)", and a null
  // pointerDrag gives "B:drop(none)".
  void OnDrop(ds::PointerEventData& e) override {
    Log().push_back(name() + ":drop(" + (e.pointerDrag ? e.pointerDrag->name : "none") + ")");
  }
  void OnEndDrag(ds::PointerEventData&) override { Log().push_back(name() + ":end"); }
};

}  // namespace dstest

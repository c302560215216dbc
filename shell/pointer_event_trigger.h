#pragma once
// Passes each pointer event of its object on to handlers chosen in the
// scene (bound calls, or listeners added by code). During a call,
// Current() is the event being passed on.
#include "platform/core/engine.h"
#include "platform/ui/access_options.h"
#include "platform/ui/event_handlers.h"

class PointerEventTrigger : public ds::Component,
                            public ds::IPointerDownHandler,
                            public ds::IPointerUpHandler,
                            public ds::IPointerClickHandler,
                            public ds::IBeginDragHandler,
                            public ds::IDragHandler,
                            public ds::IDropHandler,
                            public ds::IEndDragHandler,
                            public ds::ICarryHints {
 public:
  ds::Event onPointerDown;
  ds::Event onPointerUp;
  ds::Event onPointerClick;
  ds::Event onBeginDrag;
  ds::Event onDrag;
  ds::Event onDrop;
  ds::Event onEndDrag;

  void OnPointerDown(ds::PointerEventData& e) override { Pass(onPointerDown, e); }
  void OnPointerUp(ds::PointerEventData& e) override { Pass(onPointerUp, e); }
  void OnPointerClick(ds::PointerEventData& e) override { Pass(onPointerClick, e); }
  void OnBeginDrag(ds::PointerEventData& e) override { Pass(onBeginDrag, e); }
  void OnDrag(ds::PointerEventData& e) override { Pass(onDrag, e); }
  void OnDrop(ds::PointerEventData& e) override { Pass(onDrop, e); }
  void OnEndDrag(ds::PointerEventData& e) override { Pass(onEndDrag, e); }

  // Tap to carry picks up only what a drag would do something with.
  bool TakesDrag() const override {
    return onBeginDrag.ListenerCount() + onDrag.ListenerCount() + onEndDrag.ListenerCount() > 0;
  }
  bool TakesDrop() const override { return onDrop.ListenerCount() > 0; }
  bool TakesClick() const override { return onPointerClick.ListenerCount() > 0; }

  static const ds::PointerEventData* Current() { return current_; }

 protected:
  void Pass(const ds::Event& handlers, ds::PointerEventData& e);

 private:
  static inline ds::PointerEventData* current_ = nullptr;
};

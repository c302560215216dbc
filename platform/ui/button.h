#pragma once
// A button: a click (press and release on it, no drag between) fires
// onClick while it is interactable. It takes the press even when it is not
// interactable, so a dead button never passes clicks to what is behind it.
#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"

namespace ds {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  Event onClick;

  // Fires onClick if interactable (Enter on a form, scripted presses).
  void Press();
  bool IsPressed() const { return pressed_; }  // held down, for drawing

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace ds

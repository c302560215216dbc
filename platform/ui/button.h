#pragma once
// A button: a click (press and release on it, no drag between) fires
// onClick while it is interactable. It takes the press even when it is not
// interactable, so a dead button never passes clicks to what is behind it.
#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"

namespace ds {

class Button : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
 public:
  Event onClick;

  // Fires onClick if interactable (Enter on a form, scripted presses).
  void Press();

  void OnPointerDown(PointerEventData& eventData) override;  // takes the press, nothing more
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace ds

#pragma once
// A button: a click (press and release on it, no drag between) fires
// onClick while it is interactable. It takes the press even when it is not
// interactable, so a dead button never passes clicks to what is behind it.
// A button with clickOnPress is a bell: the press itself fires onClick (the
// time to press it may run out while the finger is still down, and a press
// held to hear its label is still a press).
#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"

namespace ds {

class Button : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
 public:
  Event onClick;
  bool clickOnPress = false;

  // Fires onClick if interactable (Enter on a form, scripted presses).
  void Press();

  void OnPointerDown(PointerEventData& eventData) override;  // takes the press; a bell rings
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace ds

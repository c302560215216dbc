#pragma once
// Base of the widgets the user operates (buttons, input fields, scrollbars).
#include "platform/core/component.h"

namespace ds {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Interactable, active and enabled, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
};

}  // namespace ds

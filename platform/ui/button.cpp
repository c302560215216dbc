/*
 * Passes a click on to onClick through Press, which holds the interactable check, so clicks and
 * scripted presses obey the same rule.
 */
#include "platform/ui/button.h"

namespace ds {
namespace {
const auto reg = Register<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}  // namespace

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {}
void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace ds

/*
 * Routes pointer events and scripted calls alike through Press, which tests interactability at
 * that moment; clickOnPress selects either the press or the click to call it, not both.
 */
#include "platform/ui/button.h"

namespace ds {
namespace {
const auto reg = Register<Button>("Button")
                     .Base<Selectable>()
                     .Field("onClick", &Button::onClick)
                     .Field("clickOnPress", &Button::clickOnPress)
                     .Method("Press", &Button::Press);
}  // namespace

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  if (clickOnPress) Press();
}
void Button::OnPointerClick(PointerEventData&) {
  if (!clickOnPress) Press();
}

}  // namespace ds

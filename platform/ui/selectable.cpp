/*
 * Works out afresh on each call whether a widget may be operated, so no cached state has to be
 * kept in step.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"

namespace ds {
namespace {
const auto reg = Register<Selectable>("Selectable").Field("interactable", &Selectable::interactable);
}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(gameObject());
}

}  // namespace ds

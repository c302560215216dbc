/*
 * Flips the target's own active flag, so two calls restore the starting state.
 */
#include "arbook/disapear_obj.h"

namespace {
const auto reg = ds::Register<DisapearObj>("DisapearObj").Field("target", &DisapearObj::target);
}  // namespace

void DisapearObj::ChangeDisapear() {
  if (target) target->SetActive(!target->activeSelf());
}

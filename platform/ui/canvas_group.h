#pragma once
// Fades and switches input for a whole subtree. Alphas multiply down the
// tree; any group with interactable false makes the widgets below it inert,
// and any with blocksRaycasts false lets the pointer pass through the
// graphics below it.
#include "platform/core/component.h"

namespace ds {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Product of the alphas of the enabled groups on this object and above it.
  static float EffectiveAlpha(const Object* o);
  static bool Interactable(const Object* o);
  static bool BlocksRaycasts(const Object* o);
};

}  // namespace ds

/*
 * Works out the combined fade and input state of an object by walking from it up to the root and
 * folding in each enabled CanvasGroup on the way. Nothing is cached, so every query walks again.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/object.h"

namespace ds {
namespace {
const auto reg = Register<CanvasGroup>("CanvasGroup")
                     .Field("alpha", &CanvasGroup::alpha)
                     .Field("interactable", &CanvasGroup::interactable)
                     .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

template <class F>
void ForEachGroup(const Object* o, F fn) {
  // A null object runs no step, leaving the callers' starting values: 1 or true.
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->enabled() && !c->IsDestroyed())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) fn(*g);
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Object* o) {
  float a = 1;
  // Clamped before multiplying: groups of 2 and 0.5 give 0.5, not 1.
  ForEachGroup(o, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::Interactable(const Object* o) {
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycasts(const Object* o) {
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace ds

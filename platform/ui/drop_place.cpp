/*
 * Registers DropPlace with a content check that searches its object and everything below for a
 * graphic taking hits.
 */
#include "platform/ui/drop_place.h"

#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace ds {
namespace {

bool TakesHits(const Object* o) {
  // Active and enabled states are not looked at, so a graphic that is switched off also counts.
  for (const auto& c : o->components())
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  for (const auto& ch : o->children())
    if (TakesHits(ch.get())) return true;
  return false;
}

const auto reg = Register<DropPlace>("DropPlace").Validate([](const DropPlace& p, Validation& v) {
  if (p.gameObject() && !TakesHits(p.gameObject()))
    v.Error("", "no graphic on it or below it takes hits, so no press reaches the place");
});

}  // namespace
}  // namespace ds

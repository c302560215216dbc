/*
 * Registers the queue child's record with General::Item as its base, so the item's registered
 * fields come along.
 */
#include "games/selection/children.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {
using ToiletGame::Children;
const auto reg = ds::Register<Children>("Children")
                     .Base<General::Item>()
                     .Field("queuingImage", &Children::queuingImage)
                     .Field("isGirlOrBoy", &Children::isGirlOrBoy);
}  // namespace

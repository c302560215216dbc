/*
 * Registers the component type and binds three field names to the members that hold a level's
 * pictures.
 */
#include "shell/resource.h"

#include "platform/ui/sprite.h"

namespace {
const auto reg = ds::Register<Resource>("Resource")
                     .Field("background", &Resource::background)
                     .Field("stepSprites", &Resource::stepSprites)
                     .Field("stepNames", &Resource::stepNames);
}  // namespace

/*
 * Registers the item record as "Item", tying five field names to its members; a renamed field no
 * longer matches data that uses the old name.
 */
#include "shell/item.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {
using General::Item;
const auto reg = ds::Register<Item>("Item")
                     .Field("name", &Item::name)
                     .Field("image", &Item::image)
                     .Field("correct", &Item::correct)
                     .Field("sorting", &Item::sorting)
                     .Field("answerNo", &Item::answerNo);
}  // namespace

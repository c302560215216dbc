#include "games/single/sorting_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {
const auto reg = ds::Register<SortingLevel>("SortingLevel")
                     .Field("title", &SortingLevel::title)
                     .Field("rule", &SortingLevel::rule)
                     .Field("Resultmsg", &SortingLevel::Resultmsg)
                     .Field("itemList", &SortingLevel::itemList)
                     .Field("sprites", &SortingLevel::sprites);
}  // namespace

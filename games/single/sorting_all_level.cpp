#include "games/single/sorting_all_level.h"

#include "platform/core/registry.h"

namespace {
const auto reg = ds::Register<SortingAllLevel>("SortingAllLevel").Field("sortingLevels", &SortingAllLevel::sortingLevels);
}  // namespace

#pragma once
// The nine routines of the step-card game in the menu's order: entry
// chapter - 1 is played. Authored record.
#include <memory>
#include <vector>

#include "games/single/sorting_level.h"

namespace ds {
class Object;
}

struct SortingAllLevel {
  std::vector<std::shared_ptr<SortingLevel>> sortingLevels;
};

// The routines of the step-card game in the same scene tree as `inScene`
// (for the content rules of the components beside it); null when none.
const SortingAllLevel* SortingRoutinesNear(const ds::Object& inScene);

#pragma once
// The nine routines of the step-card game in the menu's order: entry
// chapter - 1 is played. Authored record.
#include <memory>
#include <vector>

#include "games/single/sorting_level.h"

struct SortingAllLevel {
  std::vector<std::shared_ptr<SortingLevel>> sortingLevels;
};

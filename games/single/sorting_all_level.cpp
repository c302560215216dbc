/*
 * Registers the list of step-card routines, reports empty entries, and lets neighbouring
 * components find the list through the scene tree.
 */
#include "games/single/sorting_all_level.h"

#include "games/single/all_sorting_game_controller.h"
#include "platform/core/registry.h"

namespace {

void Check(const SortingAllLevel& all, ds::Validation& v) {
  if (all.sortingLevels.empty()) v.Error("sortingLevels", "no routines");
  for (size_t i = 0; i < all.sortingLevels.size(); ++i)
    if (!all.sortingLevels[i]) v.Error("sortingLevels[" + std::to_string(i) + "]", "no routine");
}

const auto reg = ds::Register<SortingAllLevel>("SortingAllLevel")
                     .Field("sortingLevels", &SortingAllLevel::sortingLevels)
                     .Validate(Check);
}  // namespace

// Climbs to the topmost parent, then searches down for the game. The pointer is borrowed from the
// game's shared_ptr, so use it at once and do not keep it.
const SortingAllLevel* SortingRoutinesNear(const ds::Object& inScene) {
  const ds::Object* root = &inScene;
  while (root->parent()) root = root->parent();
  const auto* game = root->GetComponentInChildren<AllSortingGameController>(true);
  return game ? game->sortingAllLevel.get() : nullptr;
}

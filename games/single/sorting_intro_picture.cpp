/*
 * Sets the intro image from the current chapter on every frame, so a change of chapter needs no
 * signal. The check compares the number of pictures with the routines of the game in the same
 * scene.
 */
#include "games/single/sorting_intro_picture.h"

#include "games/single/all_sorting_game_controller.h"
#include "games/single/sorting_all_level.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace {

void Check(const SortingIntroPicture& p, ds::Validation& v) {
  const SortingAllLevel* all = SortingRoutinesNear(*p.gameObject());
  // Without a game nearby there is nothing to compare with, and the rule is skipped.
  if (all && p.pictures.size() < all->sortingLevels.size())
    v.Error("pictures", std::to_string(p.pictures.size()) + " pictures for " +
                            std::to_string(all->sortingLevels.size()) + " routines");
}

const auto reg = ds::Register<SortingIntroPicture>("SortingIntroPicture")
                     .Field("image", &SortingIntroPicture::image)
                     .Field("pictures", &SortingIntroPicture::pictures)
                     .Validate(Check);
}  // namespace

void SortingIntroPicture::Update() {
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!image || !game) return;
  const int i = game->chapter - 1;
  // Chapter 1 shows pictures[0]; a chapter outside the list clears the sprite.
  image->sprite = i >= 0 && i < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(i)] : nullptr;
}

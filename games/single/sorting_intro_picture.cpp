#include "games/single/sorting_intro_picture.h"

#include "games/single/all_sorting_game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace {
const auto reg = ds::Register<SortingIntroPicture>("SortingIntroPicture")
                     .Field("image", &SortingIntroPicture::image)
                     .Field("pictures", &SortingIntroPicture::pictures);
}  // namespace

void SortingIntroPicture::Update() {
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!image || !game) return;
  const int i = game->chapter - 1;
  image->sprite = i >= 0 && i < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(i)] : nullptr;
}

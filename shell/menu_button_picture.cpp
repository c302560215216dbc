/*
 * Sets a routine button's sprite once, at Start, and does nothing without the button component or
 * the image.
 */
#include "shell/menu_button_picture.h"

#include "platform/ui/image.h"
#include "shell/menu_choose_game_btn.h"

namespace {
const auto reg = ds::Register<MenuButtonPicture>("MenuButtonPicture")
                     .Field("pictures", &MenuButtonPicture::pictures)
                     .Field("image", &MenuButtonPicture::image);
}  // namespace

void MenuButtonPicture::Start() {
  const MenuChooseGameBtn* btn = GetComponent<MenuChooseGameBtn>();
  if (!btn || !image) return;
  const int k = btn->chpater;
  // Routines count from 1 and the list from 0, so routine 3 takes pictures[2]; a number outside
  // the list leaves the sprite alone.
  if (k >= 1 && k <= static_cast<int>(pictures.size())) image->sprite = pictures[static_cast<size_t>(k - 1)];
}

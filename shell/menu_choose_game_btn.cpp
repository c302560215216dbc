/*
 * Hands a press on a generated button to the current menu as a number; with no menu loaded the
 * press does nothing.
 */
#include "shell/menu_choose_game_btn.h"

#include "platform/ui/text.h"
#include "shell/menu_controller.h"

namespace {
const auto reg = ds::Register<MenuChooseGameBtn>("MenuChooseGameBtn")
                     .Field("nameTxt", &MenuChooseGameBtn::nameTxt)
                     .Field("noOfGame", &MenuChooseGameBtn::noOfGame)
                     .Field("chpater", &MenuChooseGameBtn::chpater)
                     .Method("ChooseGame", &MenuChooseGameBtn::ChooseGame)
                     .Method("ChooseGameType", &MenuChooseGameBtn::ChooseGameType);
}  // namespace

void MenuChooseGameBtn::ChooseGame() {
  if (MenuController* menu = MenuController::Instate.Get()) menu->ChangeGame(chpater);
}

void MenuChooseGameBtn::ChooseGameType() {
  // If the menu accepts the press, this number becomes the context's gameID and the level screen
  // is asked for.
  if (MenuController* menu = MenuController::Instate.Get()) menu->ChangeGameType(noOfGame);
}

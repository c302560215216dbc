/*
 * Forwards the scene's Start and frame calls to the shoe game's controller, logic before display,
 * so the screen shows the state reached in that frame; with no controller set, nothing runs.
 */
#include "games/qa/csg_game_controller.h"

#include "games/qa/change_shoes_game_controller.h"

namespace {
const auto reg = ds::Register<CSGGameController>("CSGGameController")
                     .Field("changeShoesGameController", &CSGGameController::changeShoesGameController);
}  // namespace

void CSGGameController::Start() {
  Instance = this;
  if (changeShoesGameController) changeShoesGameController->Initialize();
}

void CSGGameController::GameLogic() {
  if (changeShoesGameController) changeShoesGameController->GameLogic();
}

void CSGGameController::UIController() {
  if (changeShoesGameController) changeShoesGameController->UIController();
}

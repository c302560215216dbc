/*
 * Passes the start and the two per-frame calls on to the controller, and does nothing when none is
 * set.
 */
#include "games/qa/go_game_controller.h"

#include "games/qa/get_off_game_controller.h"

namespace {
const auto reg = ds::Register<GOGameController>("GOGameController")
                     .Field("GetOffGameController", &GOGameController::GetOffGameController);
}  // namespace

void GOGameController::Start() {
  // Set before Initialize, so code run from there can already reach this driver.
  Instance = this;
  if (GetOffGameController) GetOffGameController->Initialize();
}

void GOGameController::GameLogic() {
  if (GetOffGameController) GetOffGameController->GameLogic();
}

void GOGameController::UIController() {
  if (GetOffGameController) GetOffGameController->UIController();
}

/*
 * Passes the start and the two per-frame calls on to the step-ordering controller, if one is set.
 */
#include "games/qa/sg_game_controller.h"

#include "games/qa/sorting_game_controller.h"

namespace {
const auto reg = ds::Register<SGGameController>("SGGameController")
                     .Field("sortingGameController", &SGGameController::sortingGameController);
}  // namespace

void SGGameController::Start() {
  if (sortingGameController) sortingGameController->Initialize();
  // Set last, so while Initialize first runs `Instate` does not yet point to this driver.
  Instate = this;
}

void SGGameController::GameLogic() {
  if (sortingGameController) sortingGameController->GameLogic();
}

void SGGameController::UiController() {
  if (sortingGameController) sortingGameController->UIController();
}

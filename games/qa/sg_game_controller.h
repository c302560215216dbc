#pragma once
// Driver of the step-ordering scene: initialises the controller before the
// first frame, then publishes itself, then calls the controller's GameLogic
// and UIController every frame.
#include "platform/core/engine.h"

namespace SortingGame {
class SortingGameController;
}

class SGGameController : public ds::Component {
 public:
  ds::Ref<SortingGame::SortingGameController> sortingGameController;
  static inline ds::Ref<SGGameController> Instate;

  void Start() override;
  void Update() override { GameLogic(); UiController(); }
  void GameLogic();
  void UiController();
};

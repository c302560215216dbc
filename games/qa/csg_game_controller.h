#pragma once
// Driver of the shoe-matching scene: publishes itself, initialises the
// controller before the first frame, then calls its GameLogic and
// UIController every frame.
#include "platform/core/engine.h"

class ChangeShoesGameController;

class CSGGameController : public ds::Component {
 public:
  ds::Ref<ChangeShoesGameController> changeShoesGameController;
  static inline ds::Ref<CSGGameController> Instance;

  void Start() override;
  void Update() override { GameLogic(); UIController(); }
  void GameLogic();
  void UIController();
};

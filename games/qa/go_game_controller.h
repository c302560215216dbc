#pragma once
// Driver of the minibus get-off scene: publishes itself, initialises the
// controller before the first frame, then calls its GameLogic and
// UIController every frame.
#include "platform/core/engine.h"

class GetOffGameController;

class GOGameController : public ds::Component {
 public:
  ds::Ref<::GetOffGameController> GetOffGameController;
  static inline ds::Ref<GOGameController> Instance;

  void Start() override;
  void Update() override { GameLogic(); UIController(); }
  void GameLogic();
  void UIController();
};

#pragma once
// The splash scene's controller: five seconds of splash, then the menu.
// It takes no input and cannot be skipped.
#include "platform/core/engine.h"

class Opening : public ds::Component {
 public:
  static constexpr float kSplashSeconds = 5;
  void Start() override;
  void ChangeScene();
};

#pragma once
// Holder of one minibus level. The controller reads `level` itself in its
// Initialize, so nothing depends on this holder's start hook having run;
// `questions` and `answers` are the copies the holder makes.
#include <memory>
#include <vector>

#include "games/qa/get_off_game_level.h"
#include "platform/core/engine.h"

class GetOffGameLevelInfo : public ds::Component {
 public:
  std::shared_ptr<GetOffGameLevel> level;
  std::vector<std::shared_ptr<Scenery>> questions;
  std::vector<std::shared_ptr<Scenery>> answers;

  void Start() override;
};

#pragma once
// Holder of one shoe-matching level on a child of the controller's `levelObj`.
// The controller reads `level` itself, so nothing depends on the order of
// start hooks; `questionGirls` and `answers` are the copies the holder makes.
#include <memory>
#include <vector>

#include "games/qa/shoe_level.h"
#include "platform/core/engine.h"

class LevelInfo : public ds::Component {
 public:
  std::shared_ptr<Level> level;
  std::vector<std::shared_ptr<Girl>> questionGirls;
  std::vector<std::shared_ptr<Shoe>> answers;

  void Start() override;
};

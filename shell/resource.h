#pragma once
// The pictures of one level of the step-ordering game: a background and the
// steps in their right order (the count is the number of steps).
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
struct Sprite;
}

class Resource : public ds::Component {
 public:
  std::shared_ptr<ds::Sprite> background;
  std::vector<std::shared_ptr<ds::Sprite>> stepSprites;
};

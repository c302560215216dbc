#pragma once
// The pictures of one level of the step-ordering game: a background and the
// steps in their right order (the count is the number of steps), with each
// step's name, which its card shows.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
struct Sprite;
}

class Resource : public ds::Component {
 public:
  std::shared_ptr<ds::Sprite> background;
  std::vector<std::shared_ptr<ds::Sprite>> stepSprites;
  std::vector<std::string> stepNames;  // one a picture, in the same order
};

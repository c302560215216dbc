#pragma once
// Shows the picture of the routine being played (on the intro screen), so a
// child who cannot read the title still sees what the game is about.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Image;
struct Sprite;
}  // namespace ds

class SortingIntroPicture : public ds::Component {
 public:
  ds::Ref<ds::Image> image;
  std::vector<std::shared_ptr<ds::Sprite>> pictures;  // by routine, from routine 1

  void Update() override;
};

#pragma once
// The picture of a generated routine button: the menu sets the button's
// routine after copying the template, so the picture is picked at Start from
// the routine number of the MenuChooseGameBtn beside it.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Image;
struct Sprite;
}  // namespace ds

class MenuButtonPicture : public ds::Component {
 public:
  std::vector<std::shared_ptr<ds::Sprite>> pictures;  // routine 1 first
  ds::Ref<ds::Image> image;

  void Start() override;
};

#pragma once
// A shoe card of the shoe-matching game.
#include <memory>
#include <string>

#include "games/qa/shoe_level.h"
#include "platform/core/engine.h"

namespace ds {
class Image;
}

class ShoeDisplay : public ds::Component {
 public:
  std::shared_ptr<Shoe> shoe;
  ds::Ref<ds::Image> shoeImage;
  std::string shoeName;

  void Start() override { Apply(); }
  void Apply();
};

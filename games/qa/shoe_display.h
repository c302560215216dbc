#pragma once
// A shoe card of the shoe-matching game.
#include <memory>
#include <string>

#include "games/qa/shoe_level.h"
#include "platform/core/engine.h"

namespace ds {
class Image;
class Text;
}  // namespace ds

class ShoeDisplay : public ds::Component {
 public:
  std::shared_ptr<Shoe> shoe;
  ds::Ref<ds::Image> shoeImage;
  ds::Ref<ds::Text> nameLabel;  // shows the shoe's name: holding the card and scanning read it
  std::string shoeName;

  void Start() override { Apply(); }
  void Apply();
};

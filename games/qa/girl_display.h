#pragma once
// A girl of the shoe-matching game: her picture and outfit name, and the
// place (`ShoeParent`) where the shoe she wears goes.
#include <memory>
#include <string>

#include "games/qa/shoe_level.h"
#include "platform/core/engine.h"

namespace ds {
class Image;
class Text;
}  // namespace ds

class GirlDisplay : public ds::Component {
 public:
  std::shared_ptr<Girl> girl;
  ds::Ref<ds::Text> clothName;
  ds::Ref<ds::Image> girlImage;
  ds::Ref<ds::Object> ShoeParent;
  std::string correctShoeName;

  void Start() override { Apply(); }
  void Apply();
  // Where her shoe sits: `ShoeParent`, or the girl herself without one.
  ds::Object* ShoeHolder() const;
};

#pragma once
// How a group of a character's parts is drawn: a picture (or none: the
// parts keep their own), a colour and an alpha that tint them. An asset, read
// from a JSON file under the content folder:
//   {"picture": "pictures/book/coat_clear.png", "color": "#ffffff", "alpha": 0.35}
#include <memory>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace ds {

struct Material : Asset {
  std::shared_ptr<Sprite> picture;
  Color color = Color::White();  // color.a is the alpha
};

}  // namespace ds

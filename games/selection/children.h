#pragma once
// A child of the toilet queue: an item with a back view for queueing and
// whether it is a girl (the ladies' queue) or a boy (the gents'). Authored
// record.
#include <memory>

#include "shell/item.h"

namespace ds {
struct Sprite;
}

namespace ToiletGame {

struct Children : General::Item {
  std::shared_ptr<ds::Sprite> queuingImage;
  bool isGirlOrBoy = false;  // true: a girl
};

}  // namespace ToiletGame

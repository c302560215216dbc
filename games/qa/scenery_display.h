#pragma once
// Shows a place: its picture, and its name as `sceneryName`. An object
// without a place shows nothing and keeps its name.
#include <memory>
#include <string>

#include "games/qa/get_off_game_level.h"
#include "platform/core/engine.h"

namespace ds {
class Image;
}

class SceneryDisplay : public ds::Component {
 public:
  std::shared_ptr<Scenery> scenery;
  std::string sceneryName;
  ds::Ref<ds::Image> sceneryImage;

  // Before the first frame: also renames the object after the place.
  void Start() override;
  void UpdateData();
  void Show(const std::shared_ptr<Scenery>& place) {
    scenery = place;
    UpdateData();
  }
};

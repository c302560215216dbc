#pragma once
// One dish of the food-ordering game's menu: its label and picture show the
// item, and a tap moves it onto the tray or back to the menu.
#include <memory>

#include "platform/core/engine.h"

namespace ds {
class Image;
class Text;
}  // namespace ds
namespace General {
struct Item;
}

class FoodItemClicker : public ds::Component {
 public:
  std::shared_ptr<General::Item> item;
  ds::Ref<ds::Text> text;
  ds::Ref<ds::Image> img;
  ds::Ref<ds::Object> OldParent;
  int id = 0;

  void Update() override;
  void Clicker();
};

#pragma once
// One tappable item of a treasure search: shows the item's picture (and its
// name, where the template has a label) and passes a tap to the game.
#include <memory>

#include "platform/core/engine.h"

namespace ds {
class Image;
class Text;
}  // namespace ds
namespace General {
struct Item;
}

namespace FindTreasure {

class ClickableObjectView : public ds::Component {
 public:
  int id = 0;
  std::shared_ptr<General::Item> clickableObject;
  ds::Ref<ds::Image> image;
  ds::Ref<ds::Text> label;  // optional: the item's name under its picture
  bool interactable = true;

  void OnClick();
  void ApplyItem(const std::shared_ptr<General::Item>& item);
  void OnValidate();
};

}  // namespace FindTreasure

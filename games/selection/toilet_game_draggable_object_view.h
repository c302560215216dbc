#pragma once
// One figure of the toilet queue: shows a child, follows the finger while
// dragged, and on release files it at the sign it was dropped on (or sends
// it back to where it started).
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace ds {
class Image;
class Text;
}  // namespace ds

namespace ToiletGame {

struct Children;

class DraggableObjectView : public ds::Component {
 public:
  int id = 0;
  std::shared_ptr<Children> item;
  ds::Ref<ds::Image> image;
  ds::Ref<ds::Text> label;  // optional: the child's name
  ds::Ref<ds::Object> originParent;
  int index = 0;
  bool canDrag = true;
  bool selected = false;
  ds::Vector2 originalSize;

  void Start() override;
  void OnBeginDragDelegate();
  void OnDragDelegate();
  void OnEndDragDelegate();
  void ApplyItem(const std::shared_ptr<Children>& child, bool isSelection);
  void OnValidate();

  // The picture's rect (child 0) at `scale` of its full size.
  void ScalePicture(float scale);
  // Back to its start area at sibling position `at` (-1: last).
  void ReturnHome(int at);

 private:
  void Prepare();
  bool prepared_ = false;
};

}  // namespace ToiletGame

#pragma once
// One clothing item of the weather games: its picture (and name), dragged
// by the child between the wardrobe and the child figure. It reports the
// drop to the scene's weather game (ClothesHost) and speaks its name on a
// tap. Its drawing layer is its id, so warmer clothes (a higher `sorting`
// in the drag game) lie over lighter ones.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/event_handlers.h"

namespace ds {
class Image;
class Text;
}  // namespace ds
namespace General {
struct Item;
}

namespace ChangeClothes {

class DraggableObjectView : public ds::Component,
                            public ds::IPointerClickHandler,
                            public ds::IBeginDragHandler,
                            public ds::IDragHandler,
                            public ds::IEndDragHandler {
 public:
  int id = 0;
  std::shared_ptr<General::Item> item;
  ds::Ref<ds::Image> image;
  ds::Ref<ds::Text> label;  // optional: the garment's name
  ds::Ref<ds::Object> originParent;
  bool canDrag = true;
  bool selected = false;

  void Start() override;
  void OnPointerClick(ds::PointerEventData& e) override;
  void OnBeginDrag(ds::PointerEventData& e) override { OnBeginDragDelegate(e); }
  void OnDrag(ds::PointerEventData& e) override { OnDragDelegate(e); }
  void OnEndDrag(ds::PointerEventData& e) override { OnEndDragDelegate(e); }

  void OnBeginDragDelegate(const ds::PointerEventData& data);
  void OnDragDelegate(const ds::PointerEventData& data);
  void OnEndDragDelegate(const ds::PointerEventData& data);
  // The picture (and name) of `item`, or nothing.
  void OnValidate();
  void ApplyItem(const std::shared_ptr<General::Item>& shown);

  // Under `parent` again, among the views of `order` that are there in the
  // order of that list, so the wardrobe keeps its order.
  void PutBack(ds::Object* parent, const std::vector<ds::Ref<DraggableObjectView>>& order);

 private:
  void Prepare();
  bool prepared_ = false;
};

}  // namespace ChangeClothes

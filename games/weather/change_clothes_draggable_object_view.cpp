/*
 * Moves a garment with the pointer and passes the drop to the current host, leaving the outcome to
 * it. The drag handlers call Prepare first, which does the one-time setup shared with Start. With
 * canDrag off or no host, a drag moves nothing and reports nothing. ApplyItem swaps the garment
 * shown, and PutBack returns the view to a parent at its place in a given order.
 */
#include "games/weather/change_clothes_draggable_object_view.h"

#include "games/weather/clothes_host.h"
#include "games/weather/clothes_voice.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/item.h"

namespace ChangeClothes {

namespace {
using V = DraggableObjectView;
const auto reg = ds::Register<V>("ChangeClothes.DraggableObjectView")
                     .Field("id", &V::id)
                     .Field("item", &V::item)
                     .Field("image", &V::image)
                     .Field("label", &V::label)
                     .Field("canDrag", &V::canDrag)
                     .Field("selected", &V::selected);
}  // namespace

void DraggableObjectView::Start() { Prepare(); }

void DraggableObjectView::Prepare() {
  // A drag may begin before the first frame's Start has reached this view.
  if (prepared_) return;
  prepared_ = true;
  // Read at setup, before a drag can move the view to the drag layer, so it holds the parent the
  // view began with.
  originParent = gameObject()->parent();
  OnValidate();
  ds::Canvas* layer = GetComponent<ds::Canvas>();
  if (!layer) layer = gameObject()->AddComponent<ds::Canvas>();
  layer->overrideSorting = true;
  layer->sortingOrder = id;
}

void DraggableObjectView::OnPointerClick(ds::PointerEventData&) {
  if (item) ClothesVoice::SpeakItem(*item);
}

void DraggableObjectView::OnBeginDragDelegate(const ds::PointerEventData&) {
  Prepare();
  if (!canDrag) return;
  ClothesHost* host = ClothesHost::Current();
  if (ds::Object* layer = host ? host->DragLayer() : nullptr) gameObject()->SetParent(layer);
}

void DraggableObjectView::OnDragDelegate(const ds::PointerEventData& data) {
  Prepare();
  if (!canDrag) return;
  ClothesHost* host = ClothesHost::Current();
  ds::Vector2 local;
  if (host && host->CanvasPoint(data.position, local)) transform().SetLocalPosition({local.x, local.y, 0});
}

void DraggableObjectView::OnEndDragDelegate(const ds::PointerEventData& data) {
  Prepare();
  if (!canDrag) return;
  if (ClothesHost* host = ClothesHost::Current()) host->Dropped(*this, data.position);
}

void DraggableObjectView::OnValidate() {
  // A null item clears the picture and the text, so no earlier garment stays visible.
  if (image) image->sprite = item ? item->image : nullptr;
  if (label) label->text = item ? item->name : std::string();
}

void DraggableObjectView::ApplyItem(const std::shared_ptr<General::Item>& shown) {
  item = shown;
  OnValidate();
}

void DraggableObjectView::PutBack(ds::Object* parent, const std::vector<ds::Ref<DraggableObjectView>>& order) {
  if (!parent) return;
  gameObject()->SetParent(parent);
  // Counts the listed views ahead of this one that are already under `parent`. With the order A,
  // B, C and B still away, C gets index 1; when B returns it also gets 1 and pushes C to 2.
  int at = 0;
  for (const auto& v : order) {
    if (v.Get() == this) break;
    if (v && v->gameObject()->parent() == parent) ++at;
  }
  gameObject()->SetSiblingIndex(at);
  transform().SetLocalPosition({0, 0, 0});
}

}  // namespace ChangeClothes

/*
 * Lets a child drag one figure and shows its picture and name. A drag lifts the figure onto the
 * game's drag layer, follows the pointer in canvas units, and on release leaves the decision to
 * the controller's Drop. The controller in turn calls ScalePicture and ReturnHome and sets
 * `selected`. Home parent and full size must be stored before the first move, so each drag handler
 * calls Prepare first.
 */
#include "games/selection/toilet_game_draggable_object_view.h"

#include "games/selection/children.h"
#include "games/selection/tg_game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/pointer_event_trigger.h"

namespace ToiletGame {

namespace {
using V = DraggableObjectView;
const auto reg = ds::Register<V>("ToiletGame.DraggableObjectView")
                     .Field("id", &V::id)
                     .Field("item", &V::item)
                     .Field("image", &V::image)
                     .Field("label", &V::label)
                     .Field("canDrag", &V::canDrag)
                     .Method("OnBeginDragDelegate", &V::OnBeginDragDelegate)
                     .Method("OnDragDelegate", &V::OnDragDelegate)
                     .Method("OnEndDragDelegate", &V::OnEndDragDelegate);

// Where the pointer of the event being passed on is, in screen pixels.
ds::Vector2 PointerNow() {
  if (const ds::PointerEventData* e = PointerEventTrigger::Current()) return e->position;
  return ds::Input::PointerPosition();
}
}  // namespace

void DraggableObjectView::Start() { Prepare(); }

void DraggableObjectView::Prepare() {
  // A drag may begin before the first frame's Start has reached this view.
  if (prepared_) return;
  // Runs once, while the figure is still at home and unscaled; a later pass would take the drag
  // layer or a queue for its home.
  prepared_ = true;
  originParent = gameObject()->parent();
  selected = false;
  if (const ds::RectTransform* rt = rectTransform()) originalSize = rt->Size();
}

void DraggableObjectView::OnBeginDragDelegate() {
  Prepare();
  if (!canDrag) return;
  // Read before the move to the drag layer, since a sibling index only has meaning under its
  // parent.
  index = gameObject()->GetSiblingIndex();
  TGGameController* game = TGGameController::Instate.Get();
  ds::Object* layer = game && game->mainGameScreen ? game->mainGameScreen->GetChild(1) : nullptr;
  if (layer) gameObject()->SetParent(layer);
}

void DraggableObjectView::OnDragDelegate() {
  Prepare();
  if (!canDrag) return;
  TGGameController* game = TGGameController::Instate.Get();
  if (!game) return;
  ds::Vector2 local;
  if (game->CanvasPoint(PointerNow(), local)) transform().SetLocalPosition({local.x, local.y, 0});
}

void DraggableObjectView::OnEndDragDelegate() {
  Prepare();
  if (!canDrag) return;
  TGGameController* game = TGGameController::Instate.Get();
  if (!game) {
    ReturnHome(index);
    return;
  }
  game->Drop(*this, PointerNow());
}

// A null child clears picture and name. The queuing picture is used only when asked for and
// present.
void DraggableObjectView::ApplyItem(const std::shared_ptr<Children>& child, bool isSelection) {
  item = child;
  if (image)
    image->sprite = !child ? nullptr : (isSelection && child->queuingImage ? child->queuingImage : child->image);
  if (label) label->text = child ? child->name : std::string();
}

void DraggableObjectView::OnValidate() {
  if (image) image->sprite = item ? item->image : nullptr;
}

// Works from the stored full size, so calls do not add up: 120 by 160 at 0.5 is 60 by 80 however
// often it is repeated, and 1 restores it.
void DraggableObjectView::ScalePicture(float scale) {
  ds::Object* picture = gameObject()->GetChild(0);
  ds::RectTransform* rt = picture ? picture->rectTransform() : nullptr;
  if (!rt) return;
  rt->SetSizeWithCurrentAnchors(0, originalSize.x * scale);
  rt->SetSizeWithCurrentAnchors(1, originalSize.y * scale);
}

// The parent goes first because the index counts among its children. A negative `at` sets no slot.
void DraggableObjectView::ReturnHome(int at) {
  if (originParent) gameObject()->SetParent(originParent.Get());
  if (at >= 0) gameObject()->SetSiblingIndex(at);
  transform().SetLocalPosition({0, 0, 0});
}

}  // namespace ToiletGame

/*
 * Shows one treasure item and forwards a tap on it, as the item's id, to the running game
 * controller's SelectItem.
 */
#include "games/selection/clickable_object_view.h"

#include "games/selection/ft_game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/item.h"

namespace FindTreasure {

namespace {
using V = ClickableObjectView;
const auto reg = ds::Register<V>("ClickableObjectView")
                     .Field("id", &V::id)
                     .Field("clickableObject", &V::clickableObject)
                     .Field("image", &V::image)
                     .Field("label", &V::label)
                     .Field("interactable", &V::interactable)
                     .Method("OnClick", &V::OnClick);
}  // namespace

void ClickableObjectView::OnClick() {
  // Picked copies and the right answers on the end screen have this off, so tapping them selects
  // nothing.
  if (!interactable) return;
  if (FTGameController* game = FTGameController::Instate.Get()) game->SelectItem(id);
}

void ClickableObjectView::ApplyItem(const std::shared_ptr<General::Item>& item) {
  clickableObject = item;
  // A null item clears the picture and empties the label, so nothing of a previous item stays
  // showing.
  if (image) image->sprite = item ? item->image : nullptr;
  if (label) label->text = item ? item->name : std::string();
}

void ClickableObjectView::OnValidate() {
  if (image) image->sprite = clickableObject ? clickableObject->image : nullptr;
}

}  // namespace FindTreasure

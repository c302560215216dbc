/*
 * Keeps a menu entry's label and picture equal to its item by comparing them each frame and
 * writing only on a difference, and passes a tap to the current OrderGameController.
 */
#include "games/single/food_item_clicker.h"

#include "games/single/order_game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/item.h"

namespace {
using T = FoodItemClicker;
const auto reg = ds::Register<T>("FoodItemClicker")
                     .Field("text", &T::text)
                     .Field("img", &T::img)
                     .Method("Clicker", &T::Clicker);
}  // namespace

void FoodItemClicker::Update() {
  // With no item the last label and picture stay as they are.
  if (!item) return;
  if (text && text->text != item->name) text->text = item->name;
  if (img && img->sprite != item->image) img->sprite = item->image;
}

void FoodItemClicker::Clicker() {
  if (OrderGameController* game = OrderGameController::Instate.Get()) game->Tap(*this);
}

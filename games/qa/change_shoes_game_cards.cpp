/*
 * Registers the shoe game's drag and drop classes and makes the girl's shoe holder both the place
 * a worn shoe is taken from and the new shoe's parent.
 */
#include "games/qa/change_shoes_game_cards.h"

#include "games/qa/girl_display.h"

namespace {
const auto dragReg = ds::Register<ChangeShoesGameDragHandler>("ChangeShoesGameDragHandler");
const auto dropReg = ds::Register<ChangeShoesGameDropHandler>("ChangeShoesGameDropHandler");
}  // namespace

// Without a GirlDisplay the drop target itself serves as holder.
ds::Object* ChangeShoesGameDropHandler::SwapParent() {
  const auto* girl = GetComponent<GirlDisplay>();
  return girl ? girl->ShoeHolder() : gameObject();
}

void ChangeShoesGameDropHandler::Place(ds::Object* card) {
  card->SetParent(SwapParent(), false);
  if (ds::RectTransform* rt = card->rectTransform()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->SetLocalPosition({0, 0, 0});
  }
}

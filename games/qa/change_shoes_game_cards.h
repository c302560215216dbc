#pragma once
// Drag and drop of the shoe-matching game: shoes (tag "Shoe") are dragged on
// the layer "Gameplay" and dropped on girls; a dropped shoe sits centred in
// the girl's `ShoeParent`, and the shoe she wore goes back to where the new
// one came from.
#include "games/qa/card_drag.h"

class ChangeShoesGameDragHandler : public qa::CardDragHandler<ChangeShoesGameDragHandler> {
 public:
  static constexpr const char* kDragLayer = "Gameplay";
  static constexpr const char* kCardTag = "Shoe";
};

class ChangeShoesGameDropHandler : public qa::CardDropHandler<ChangeShoesGameDragHandler> {
 protected:
  ds::Object* SwapParent() override;
  void Place(ds::Object* card) override;
};

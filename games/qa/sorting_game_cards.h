#pragma once
// Drag and drop of the step-ordering game: step cards (tag "Item") are
// dragged on the layer "Main Game" and dropped on answer blocks; a dropped
// card becomes the block's last child, at the block's position, and the card
// the block held goes back to where the new one came from.
#include "games/qa/card_drag.h"

namespace SortingGame {

class SortingGameDragHandler : public qa::CardDragHandler<SortingGameDragHandler> {
 public:
  static constexpr const char* kDragLayer = "Main Game";
  static constexpr const char* kCardTag = "Item";
};

class SortingGameDropHandler : public qa::CardDropHandler<SortingGameDragHandler> {
 protected:
  void Place(ds::Object* card) override;
};

}  // namespace SortingGame

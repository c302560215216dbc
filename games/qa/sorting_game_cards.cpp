/*
 * Registers the drag and drop handlers and settles a dropped card on its answer block.
 */
#include "games/qa/sorting_game_cards.h"

namespace SortingGame {
namespace {
const auto dragReg = ds::Register<SortingGameDragHandler>("SortingGameDragHandler");
const auto dropReg = ds::Register<SortingGameDropHandler>("SortingGameDropHandler");
}  // namespace

void SortingGameDropHandler::Place(ds::Object* card) {
  card->SetParent(gameObject(), true);
  // CheckAnswer grades the block's last child, so the card must end up there.
  card->SetAsLastSibling();
  card->transform().SetPosition(transform().position());
}

}  // namespace SortingGame

#pragma once
// The row of choice cards: lays out its active children in cells, in sibling
// order, centred, every frame in the layout phase, so a card shown again
// takes its place and a hidden one leaves no gap. A card the finger holds,
// or one just let go that is still waiting to learn whether it was placed,
// stays where it is and is drawn above the rest.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class SortingCardRow : public ds::Component {
 public:
  ds::Vector2 cellSize{220, 290};
  ds::Vector2 spacing{14, 14};
  int perRow = 0;          // cards in a row; 0: as many as fit
  int liftOrder = 10;      // drawing layer of a held card

  void SetLayout();
  static void LayoutAll();

  void OnEnable() override;
  void OnDisable() override;
  ~SortingCardRow() override;

 private:
  static std::vector<SortingCardRow*>& Live();
};

#pragma once
// Places the active children in cells, in sibling order, every frame in the
// layout phase. A hidden child leaves no gap; shown again, it takes its
// place by its sibling index. Children get top-left anchors and the cell size.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/rect_offset.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  RectOffset padding;
  Corner startCorner = Corner::UpperLeft;  // rows run across from this corner
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now (the layout phase does it every frame).
  void SetLayout();
  static void LayoutAll();

  void OnEnable() override;
  void OnDisable() override;
  ~GridLayoutGroup() override;
};

}  // namespace ds

/*
 * Lays children out as a grid by writing their anchors, size and position. SetLayout counts the
 * children that take part, derives columns and rows from the constraint, aligns the whole block
 * inside the padding, then gives each child its cell. Enabled groups sit in a LiveList, which
 * LayoutAll walks; disabling or destroying a group takes it out.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/live_list.h"

namespace ds {
namespace {
const auto reg = Register<GridLayoutGroup>("GridLayoutGroup")
                     .Field("cellSize", &GridLayoutGroup::cellSize)
                     .Field("spacing", &GridLayoutGroup::spacing)
                     .Field("padding", &GridLayoutGroup::padding)
                     .Field("startCorner", &GridLayoutGroup::startCorner)
                     .Field("constraint", &GridLayoutGroup::constraint)
                     .Field("constraintCount", &GridLayoutGroup::constraintCount)
                     .Field("childAlignment", &GridLayoutGroup::childAlignment)
                     .Method("SetLayout", &GridLayoutGroup::SetLayout);

// Both passes of SetLayout use this test; if they differed, the count and the cells handed out
// would not match.
bool Placed(const Object* ch) { return ch->activeSelf() && !ch->IsDestroyed() && ch->rectTransform(); }
}  // namespace

void GridLayoutGroup::SetLayout() {
  const RectTransform* self = rectTransform();
  if (!self) return;
  const auto& children = gameObject()->children();
  int n = 0;
  for (const auto& ch : children)
    if (Placed(ch.get())) ++n;
  if (n == 0) return;

  const Vector2 size = self->Size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  const int count = std::max(1, constraintCount);
  int cols, rows;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = count;
    // Rounds up: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == GridConstraint::FixedRowCount) {
    cols = (n + count - 1) / count;
    // Rows are counted again from the columns, as fewer may be filled: 5 children with a count of
    // 4 give 2 columns and 3 rows.
    rows = (n + cols - 1) / cols;
  } else {
    const float step = cellSize.x + spacing.x;
    // The last column needs no gap after it, so one spacing is added: width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a column that fits
    // exactly.
    cols = step > 0 ? static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / step)) : n;
    cols = std::max(1, cols);
    rows = (n + cols - 1) / cols;
  }
  // Two children in five columns are aligned as a block two cells wide.
  const int usedCols = std::min(cols, n);
  const float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float startX = padding.left + (innerW - blockW) * AnchorAcross(childAlignment);
  const float startY = padding.top + (innerH - blockH) * AnchorDown(childAlignment);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  int i = 0;
  for (const auto& ch : children) {
    if (!Placed(ch.get())) continue;
    int col = i % cols, row = i / cols;
    ++i;
    if (fromRight) col = usedCols - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    // Offsets from the parent's top-left corner, x right, y down.
    const float x = startX + col * (cellSize.x + spacing.x);
    const float y = startY + row * (cellSize.y + spacing.y);
    RectTransform* rt = ch->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    // Moves from the cell's corner to the child's pivot and flips y: a centred pivot in a 100 by
    // 100 cell at (10, 20) gives (60, -70).
    rt->anchoredPosition = {x + rt->pivot.x * cellSize.x, -(y + (1 - rt->pivot.y) * cellSize.y)};
  }
}

void GridLayoutGroup::LayoutAll() {
  LiveList<GridLayoutGroup>::ForEach([](GridLayoutGroup& g) { g.SetLayout(); });
}

void GridLayoutGroup::OnEnable() {
  LiveList<GridLayoutGroup>::Add(this);
}

void GridLayoutGroup::OnDisable() { LiveList<GridLayoutGroup>::Remove(this); }

GridLayoutGroup::~GridLayoutGroup() { LiveList<GridLayoutGroup>::Remove(this); }

}  // namespace ds

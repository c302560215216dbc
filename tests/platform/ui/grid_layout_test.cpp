/*
 * Checks where a grid layout puts its children. The fixture makes a 400 by 400 grid with five
 * children, A to E, three columns, cells of 100 and gaps of 10. Each test changes a setting or a
 * child, calls Step so that the layout runs, and compares local positions with those worked out by
 * Cell. Positions read before Step would still be the old ones.
 */
#include "platform/ui/grid_layout_group.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ds::Vector2;

class GridLayout : public UiTest {
 protected:
  void SetUp() override {
    // Has to come first: the grid is hung under the canvas object of the base fixture.
    UiTest::SetUp();
    ds::Object* g = MakeRect("Grid", canvasObj, {0, 0}, {400, 400});
    grid = g->AddComponent<ds::GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->constraint = ds::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    for (const char* n : {"A", "B", "C", "D", "E"}) {
      // Made 30 by 30, unlike the cells, so that a later size of 100 by 100 can only come from the
      // layout.
      ds::Object* c = MakeRect(n, g, {0, 0}, {30, 30});
      c->rectTransform()->pivot = {0.5f, 0.5f};
    }
  }
  // Cell centre in the grid's local units: the grid's rect runs from
  // (-200, -200) to (200, 200), cells go right then down from the top-left.
  static Vector2 Cell(int col, int row, Vector2 origin = {-200, 200}) {
    // 110 is a cell plus a gap and 50 is half a cell; y goes down as rows go up. Column 2 of row 0
    // is at (-200 + 220 + 50, 200 - 50) = (70, 150).
    return {origin.x + col * 110.0f + 50, origin.y - row * 110.0f - 50};
  }
  Vector2 At(const char* name) const { return grid->gameObject()->FindChild(name)->transform().localPosition().xy(); }
  // The names in slot order (by position: rows top-down, then left to right).
  std::string Order() const {
    std::vector<std::pair<Vector2, std::string>> v;
    for (const auto& ch : grid->gameObject()->children())
      if (ch->activeSelf()) v.push_back({ch->transform().localPosition().xy(), ch->name});
    // Cells of a row share exactly the same y, so comparing floats for equality works here. A
    // larger y is higher up and sorts first.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
      return a.first.y != b.first.y ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    std::string s;
    for (auto& [p, n] : v) s += n;
    return s;
  }
  ds::GridLayoutGroup* grid = nullptr;
};

TEST_F(GridLayout, PlacesActiveChildrenInSiblingOrderAndAReshownChildReturnsToItsPlace) {
  grid->padding.left = 5;
  grid->padding.top = 7;
  Step();
  // The padding moves the origin 5 to the right and 7 down, from (-200, 200) to (-195, 193).
  EXPECT_EQ(At("A"), Cell(0, 0, {-195, 193}));
  EXPECT_EQ(At("C"), Cell(2, 0, {-195, 193}));
  EXPECT_EQ(At("D"), Cell(0, 1, {-195, 193}));
  EXPECT_EQ(grid->gameObject()->FindChild("E")->rectTransform()->Size(), (Vector2{100, 100}));

  ds::Object* b = grid->gameObject()->FindChild("B");
  b->SetActive(false);
  Step();
  EXPECT_EQ(Order(), "ACDE");
  // A hidden child takes no slot, so C moves up from column 2 to column 1.
  EXPECT_EQ(At("C"), Cell(1, 0, {-195, 193}));
  b->SetActive(true);
  Step();
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(At("B"), Cell(1, 0, {-195, 193}));

  // An index past the end means last.
  grid->gameObject()->FindChild("A")->SetSiblingIndex(99);
  Step();
  EXPECT_EQ(grid->gameObject()->FindChild("A")->GetSiblingIndex(), 4);
  EXPECT_EQ(Order(), "BCDEA");
}

TEST_F(GridLayout, ColumnsFollowTheConstraint) {
  struct Case {
    ds::GridConstraint constraint;
    int count;
    float width;
    Vector2 whereIsE;  // column, row of the fifth child
  };
  // Flexible fits floor((width + 10) / 110) columns: 330 / 110 is 3 for a width of 320, but 329 /
  // 110 falls to 2 for 319. A width of 50 gives 0, which is raised to 1. One fixed row makes five
  // columns for five children.
  const Case cases[] = {
      {ds::GridConstraint::Flexible, 0, 400, {1, 1}},     // (400 + 10) / 110: 3 columns
      {ds::GridConstraint::Flexible, 0, 320, {1, 1}},     // 3 columns just fit
      {ds::GridConstraint::Flexible, 0, 319, {0, 2}},     // 2 columns
      {ds::GridConstraint::Flexible, 0, 50, {0, 4}},      // never fewer than one
      {ds::GridConstraint::FixedColumnCount, 2, 400, {0, 2}},
      {ds::GridConstraint::FixedRowCount, 1, 400, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->rectTransform()->sizeDelta = {c.width, 400};
    Step();
    // The grid's pivot is in its middle, so its left edge moves with the width while its top stays
    // at 200.
    const Vector2 origin{-c.width / 2, 200};
    EXPECT_EQ(At("E"), Cell(static_cast<int>(c.whereIsE.x), static_cast<int>(c.whereIsE.y), origin));
  }
}

TEST_F(GridLayout, AlignmentAndStartCornerPlaceTheBlockOfCells) {
  // Five cells in three columns make a block 320 wide and 210 high.
  grid->childAlignment = ds::TextAnchor::MiddleCenter;
  Step();
  // The space left over is halved: (400 - 320) / 2 = 40 to the right and (400 - 210) / 2 = 95
  // down.
  const Vector2 centred{-200 + 40, 200 - 95};
  EXPECT_EQ(At("A"), Cell(0, 0, centred));
  EXPECT_EQ(At("E"), Cell(1, 1, centred));

  grid->childAlignment = ds::TextAnchor::UpperLeft;
  grid->startCorner = ds::Corner::LowerRight;
  Step();
  // The block stays at the upper left but is filled from its lower right corner, leftwards and
  // then upwards: A, B, C take the bottom row from the right, D and E the top one. The free cell
  // is at the top left.
  EXPECT_EQ(At("A"), Cell(2, 1));
  EXPECT_EQ(At("D"), Cell(2, 0));
  EXPECT_EQ(At("E"), Cell(1, 0));
}

TEST_F(GridLayout, ChildPivotDoesNotMoveItsCell) {
  ds::RectTransform* a = grid->gameObject()->FindChild("A")->rectTransform();
  a->pivot = {0, 1};
  Step();
  ds::Vector3 corners[4];
  // The local position is that of the pivot, so it changes with the pivot though the cell does
  // not. The corners show where the rect really is; corner 1 is the top left.
  a->GetWorldCorners(corners);
  const Vector2 topLeft = Screen({-200, 200});
  EXPECT_NEAR(corners[1].x, topLeft.x, 1e-3f);
  EXPECT_NEAR(corners[1].y, topLeft.y, 1e-3f);
}

}  // namespace
}  // namespace ui_test

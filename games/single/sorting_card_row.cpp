/*
 * Places the cards of a row by hand in the layout phase. Enabled rows enter themselves in a shared
 * list, and LayoutAll runs SetLayout on each of them. SetLayout counts the placeable children,
 * works out columns and rows, then positions each card unless it is held.
 */
#include "games/single/sorting_card_row.h"

#include <algorithm>
#include <cmath>

#include "games/single/ans_drop_controller.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace {
const auto reg = ds::Register<SortingCardRow>("SortingCardRow")
                     .Field("cellSize", &SortingCardRow::cellSize)
                     .Field("spacing", &SortingCardRow::spacing)
                     .Field("perRow", &SortingCardRow::perRow)
                     .Field("liftOrder", &SortingCardRow::liftOrder);
const int layoutPhase = ds::World::Get().AddPhase(ds::Phase::Layout, [] { SortingCardRow::LayoutAll(); });

bool Placed(const ds::Object* o) { return o->activeSelf() && !o->IsDestroyed() && o->rectTransform(); }
}  // namespace

std::vector<SortingCardRow*>& SortingCardRow::Live() {
  // Never deleted, because the destructor still erases from it during shutdown.
  static auto* live = new std::vector<SortingCardRow*>;  // outlives components freed at exit
  return *live;
}

void SortingCardRow::SetLayout() {
  const ds::RectTransform* self = rectTransform();
  if (!self) return;
  const auto& children = gameObject()->children();
  const int n = static_cast<int>(std::count_if(children.begin(), children.end(), [](const auto& c) { return Placed(c.get()); }));
  if (n == 0) return;

  const ds::Vector2 size = self->Size();
  int cols = perRow;
  // Each card but the last needs a gap, hence the extra spacing.x. At width 1156 with the default
  // cells, (1156 + 14) / 234 gives 5 columns; the 0.001 keeps rounding from turning such an exact
  // fit into 4.
  if (cols <= 0) {
    const float step = cellSize.x + spacing.x;
    cols = step > 0 ? static_cast<int>(std::floor((size.x + spacing.x + 0.001f) / step)) : n;
  }
  cols = std::clamp(cols, 1, n);
  const int rows = (n + cols - 1) / cols;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float top = (size.y - blockH) / 2;

  int i = 0;
  for (const auto& ch : children) {
    if (!Placed(ch.get())) continue;
    const int row = i / cols, col = i % cols;
    ++i;
    auto* card = ch->GetComponent<AnsDropController>();
    const bool held = card && (card->isTouch || card->Checking());
    if (auto* canvas = ch->GetComponent<ds::Canvas>()) {
      canvas->overrideSorting = held;
      canvas->sortingOrder = liftOrder;
    }
    // The index has already advanced, so a held card keeps its cell open and the others do not
    // close up.
    if (held) continue;
    // Each row is centred on its own, so a short last row sits in the middle.
    const int inRow = std::min(cols, n - row * cols);
    const float rowW = inRow * cellSize.x + (inRow - 1) * spacing.x;
    const float x = (size.x - rowW) / 2 + col * (cellSize.x + spacing.x);
    const float y = top + row * (cellSize.y + spacing.y);
    ds::RectTransform* rt = ch->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    // x and y measure from the top left with y downwards, while the anchored position points at
    // the pivot with y upwards. For a 220 by 290 card with a centred pivot this adds 110 to x and
    // gives -(y + 145).
    rt->anchoredPosition = {x + rt->pivot.x * cellSize.x, -(y + (1 - rt->pivot.y) * cellSize.y)};
  }
}

void SortingCardRow::LayoutAll() {
  auto& live = Live();
  for (size_t i = 0; i < live.size(); ++i) live[i]->SetLayout();
}

void SortingCardRow::OnEnable() {
  auto& live = Live();
  // The search keeps a row from being listed, and so laid out, twice.
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void SortingCardRow::OnDisable() { std::erase(Live(), this); }

SortingCardRow::~SortingCardRow() { std::erase(Live(), this); }

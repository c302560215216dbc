#include "games/single/toilet_roll_view.h"

#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"

namespace {
const auto reg = ds::Register<ToiletRollView>("ToiletRollView")
                     .Field("scrollbar", &ToiletRollView::scrollbar)
                     .Field("paper", &ToiletRollView::paper);
}

void ToiletRollView::Update() {
  if (!scrollbar || !paper) return;
  // The handle's centre along the sliding area (the layout's own formula).
  paper->fillAmount = scrollbar->value * (1 - scrollbar->size) + scrollbar->size / 2;
}

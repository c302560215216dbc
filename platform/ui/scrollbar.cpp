/*
 * Turns a value of 0..1 into the handle's place within its parent area, and a pointer position
 * back into a value. A press on the handle records where it was grabbed, a press on the track acts
 * as a drag at once, and both end in SetValue when the value moves. SetValue places the handle
 * before it tells listeners.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/live_list.h"
#include "platform/ui/rect_transform_utility.h"

namespace ds {
namespace {
const auto reg = Register<Scrollbar>("Scrollbar")
                     .Base<Selectable>()
                     .Field("value", &Scrollbar::value)
                     .Field("size", &Scrollbar::size)
                     .Field("direction", &Scrollbar::direction)
                     .Field("handleRect", &Scrollbar::handleRect)
                     .Field("onValueChanged", &Scrollbar::onValueChanged)
                     .Method("SetValue", &Scrollbar::SetValue);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

bool Scrollbar::Horizontal() const {
  return direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
}

bool Scrollbar::Reversed() const {
  return direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom;
}

float Scrollbar::HandleStart() const {
  const float s = Clamp01(size), v = Clamp01(value);
  // The handle travels only over the part it does not fill: at size 0.2, value 0.5 starts it at
  // 0.4 and value 1 at 0.8, or at 0 when reversed.
  return (Reversed() ? 1 - v : v) * (1 - s);
}

void Scrollbar::SetValue(float v) {
  v = Clamp01(v);
  if (v == value) return;
  value = v;
  UpdateHandle();
  onValueChanged.Invoke();
}

void Scrollbar::UpdateHandle() {
  Object* h = handleRect.Get();
  RectTransform* rt = h ? h->rectTransform() : nullptr;
  if (!rt) return;
  const float lo = HandleStart(), hi = lo + Clamp01(size);
  if (Horizontal()) {
    rt->anchorMin = {lo, 0};
    rt->anchorMax = {hi, 1};
  } else {
    rt->anchorMin = {0, lo};
    rt->anchorMax = {1, hi};
  }
}

void Scrollbar::UpdateAll() {
  LiveList<Scrollbar>::ForEach([](Scrollbar& s) { s.UpdateHandle(); });
}

bool Scrollbar::AlongArea(Vector2 screen, float& t) const {
  Object* h = handleRect.Get();
  Object* areaObj = h ? h->parent() : nullptr;
  const RectTransform* area = areaObj ? areaObj->rectTransform() : nullptr;
  Vector2 p;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, p)) return false;
  const Rect r = area->rect();
  const float len = Horizontal() ? r.width : r.height;
  if (len <= 0) return false;
  // Not clamped: a pointer beyond the ends gives t below 0 or above 1, and SetValue does the
  // clamping.
  t = Horizontal() ? (p.x - r.x) / len : (p.y - r.y) / len;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  float t;
  if (!IsInteractable() || !AlongArea(e.position, t)) return;
  const float lo = HandleStart(), s = Clamp01(size);
  if (t >= lo && t <= lo + s) {
    // Keeps the handle from jumping under the pointer: a press at 0.55 on a handle from 0.4 to 0.6
    // stores 0.05.
    grab_ = t - (lo + s / 2);
    return;
  }
  grab_ = 0;
  OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  float t;
  const float s = Clamp01(size);
  // A handle that fills the area has nowhere to go, and 1 - s would be a zero divisor below.
  if (!IsInteractable() || s >= 1 || !AlongArea(e.position, t)) return;
  // The inverse of HandleStart: t 0.75, grab_ 0.05 and size 0.2 put the low edge at 0.6, which is
  // value 0.75.
  const float start = (t - grab_ - s / 2) / (1 - s);
  SetValue(Reversed() ? 1 - start : start);
}

void Scrollbar::OnEnable() {
  LiveList<Scrollbar>::Add(this);
  UpdateHandle();
}

void Scrollbar::OnDisable() { LiveList<Scrollbar>::Remove(this); }

Scrollbar::~Scrollbar() { LiveList<Scrollbar>::Remove(this); }

}  // namespace ds

#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/screen.h"

namespace ds {
namespace {
const auto reg = Register<Canvas>("Canvas")
                     .Field("overrideSorting", &Canvas::overrideSorting)
                     .Field("sortingOrder", &Canvas::sortingOrder);
}  // namespace

std::vector<Canvas*>& Canvas::Live() {
  // Never freed: components may outlive other statics at exit.
  static auto* live = new std::vector<Canvas*>;
  return *live;
}

float Canvas::ScaleFactor() {
  return std::min(static_cast<float>(Screen::width) / kReference.x, static_cast<float>(Screen::height) / kReference.y);
}

Vector2 Canvas::ReferenceToScreen(Vector2 p) {
  const float s = ScaleFactor();
  return {Screen::width * 0.5f + p.x * s, Screen::height * 0.5f + p.y * s};
}

Vector2 Canvas::ScreenToReference(Vector2 p) {
  const float s = ScaleFactor();
  return {(p.x - Screen::width * 0.5f) / s, (p.y - Screen::height * 0.5f) / s};
}

bool Canvas::IsRootCanvas() const {
  const Object* o = gameObject();
  return o && !o->parent() && o->rectTransform();
}

void Canvas::Fit() {
  RectTransform* rt = rectTransform();
  if (!rt || gameObject()->parent()) return;
  const float s = ScaleFactor();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = kReference;
  rt->anchoredPosition = {Screen::width * 0.5f, Screen::height * 0.5f};
  rt->posZ = 0;
  rt->SetLocalEulerAngles({});
  rt->SetLocalScale({s, s, 1});
}

void Canvas::RefreshRoots() {
  for (Canvas* c : Live())
    if (c->IsRootCanvas()) c->Fit();
}

void Canvas::OnEnable() {
  auto& live = Live();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
  if (IsRootCanvas()) Fit();
}

void Canvas::OnDisable() { std::erase(Live(), this); }

Canvas::~Canvas() { std::erase(Live(), this); }

}  // namespace ds

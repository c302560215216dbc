/*
 * Maps the 1920x1080 reference rect to the screen and places root canvases to match. Enabled
 * canvases sit in a LiveList: OnEnable adds them and fits the roots, RefreshRoots fits the listed
 * roots again, and OnDisable takes them out.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/live_list.h"
#include "platform/ui/screen.h"

namespace ds {
namespace {
const auto reg = Register<Canvas>("Canvas")
                     .Field("overrideSorting", &Canvas::overrideSorting)
                     .Field("sortingOrder", &Canvas::sortingOrder);
}  // namespace

float Canvas::ScaleFactor() {
  // The smaller ratio wins so that the whole rect fits: a 1280x1024 screen gives min(0.667, 0.948)
  // = 0.667, a 1280x720 canvas with bars above and below.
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
  LiveList<Canvas>::ForEach([](Canvas& c) {
    if (c.IsRootCanvas()) c.Fit();
  });
}

void Canvas::OnEnable() {
  LiveList<Canvas>::Add(this);
  if (IsRootCanvas()) Fit();
}

void Canvas::OnDisable() { LiveList<Canvas>::Remove(this); }

// Repeats the removal so that the list keeps no dangling pointer if OnDisable did not run first.
Canvas::~Canvas() { LiveList<Canvas>::Remove(this); }

}  // namespace ds

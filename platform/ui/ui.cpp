/*
 * Answers questions about what the widgets show and where, and ties UI work to the world's phases:
 * the input phase processes events, the layout phase brings canvases, grids, scrollbars and input
 * fields up to date in that order. Draw lists are rebuilt on each request. Labels are read through
 * the input field that owns them, and positions pass through the event system, which knows the
 * poses of content behind the widgets.
 */
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/screen.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"

namespace ds {
namespace {
// Registered once for the whole run: World::Reset keeps phases.
const int inputPhase = World::Get().AddPhase(Phase::Input, [] { EventSystem::Get().Process(); });
const int layoutPhase = World::Get().AddPhase(Phase::Layout, [] { Ui::Layout(); });

// Looks at four objects at most: the label's own and three ancestors. A field further up is not
// found, and the label then counts as plain text.
const InputField* FieldOf(const Text* t) {
  // The field is the label's object or one of its nearest ancestors.
  int depth = 0;
  for (const Object* o = t->gameObject(); o && depth < 4; o = o->parent(), ++depth)
    for (const auto& c : o->components())
      if (auto* f = dynamic_cast<const InputField*>(c.get()); f && !f->IsDestroyed() && f->textComponent == t)
        return f;
  return nullptr;
}
}  // namespace

namespace {
// Only grows, and Reset leaves it alone, so a reader notices a request by comparing with the count
// it last saw.
uint64_t redrawRequests = 0;
}

void Ui::RequestRedraw() { ++redrawRequests; }
uint64_t Ui::RedrawRequests() { return redrawRequests; }

const std::vector<DrawItem>& Ui::GraphicsInDrawOrder() {
  Canvas::RefreshRoots();
  DrawList::Build();
  return DrawList::Items();
}

const std::vector<InputField*>& Ui::InputFieldsInDrawOrder() {
  DrawList::Build();
  return DrawList::InputFields();
}

const InputField* Ui::FieldShowing(const Text* t) { return t ? FieldOf(t) : nullptr; }

const std::string& Ui::VisibleText(const Text* t) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  if (!t) return empty;
  if (const InputField* f = FieldOf(t)) return f->DisplayText();
  return t->text;
}

Vector2 Ui::ScreenCenter(const Object* o) {
  const RectTransform* rt = o ? o->rectTransform() : nullptr;
  if (!rt) return o ? o->transform().position().xy() : Vector2{};
  const Vector2 world = RectTransformUtility::LocalPointToScreenPoint(rt, rt->rect().center());
  Vector2 shown;
  return EventSystem::Get().BehindToScreen(o, world, shown) ? shown : world;
}

bool Ui::ScreenBounds(const Object* o, Vector2& lo, Vector2& hi) {
  const RectTransform* rt = o ? o->rectTransform() : nullptr;
  if (!rt) return false;
  Vector3 c[4];
  rt->GetWorldCorners(c);
  for (int i = 0; i < 4; ++i) {
    Vector2 p{c[i].x, c[i].y};
    EventSystem::Get().BehindToScreen(o, p, p);
    // The first corner seeds both bounds, so whatever the caller had in lo and hi plays no part.
    lo = i == 0 ? p : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = i == 0 ? p : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return true;
}

void Ui::Layout() {
  Canvas::RefreshRoots();
  GridLayoutGroup::LayoutAll();
  Scrollbar::UpdateAll();
  InputField::SyncAll();
}

void Ui::Reset() {
  EventSystem::Get().Reset();
  Input::Reset();
  Screen::SetSize(1920, 1080);
}

}  // namespace ds

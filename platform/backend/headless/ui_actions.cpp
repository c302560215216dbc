/*
 * Passes pointer, key and text input on to the event system and the input state, and answers what
 * a script asks about the screen: where an object is, what its label reads, which graphic carries
 * a text. Nothing here steps a frame; the caller does that between events.
 */
#include "platform/backend/headless/ui_actions.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds::ui {

void PointerDown(Vector2 s) { EventSystem::Get().PointerDown(s); }
void PointerMove(Vector2 s) { EventSystem::Get().PointerMove(s); }
void PointerUp(Vector2 s) { EventSystem::Get().PointerUp(s); }
void KeyDown(const std::string& name) { Input::KeyDown(name); }
void KeyUp(const std::string& name) { Input::KeyUp(name); }
void TypeText(const std::string& utf8) { EventSystem::Get().TypeText(utf8); }

bool Focus(Object* o) {
  // Accepts null, so a failed lookup can be passed straight in and simply gives false.
  auto* field = o ? o->GetComponent<InputField>() : nullptr;
  if (!field) return false;
  EventSystem::Get().SetFocus(field);
  return true;
}

Vector2 CanvasToScreen(Vector2 canvas) { return Canvas::ReferenceToScreen(canvas); }

bool ScreenCentre(const Object* o, Vector2& screen) {
  // On false `screen` is left as it was.
  if (!o || !o->rectTransform()) return false;
  screen = Ui::ScreenCenter(o);  // a book page's content: where the camera shows it
  return true;
}

namespace {

bool Shows(const Text* t) {
  // Transparency counts from both sides: the text's own colour and the groups above it.
  return t && t->isActiveAndEnabled() && t->color.a > 0 && CanvasGroup::EffectiveAlpha(t->gameObject()) > 0;
}

const Text* LabelReading(const Object* o, const std::string& text) {
  // An inactive object ends the search of its whole branch. Otherwise its own text is tried before
  // the children, depth first, and must match entirely.
  if (!o->ActiveInHierarchy()) return nullptr;
  if (const auto* t = o->GetComponent<Text>(); Shows(t) && Ui::VisibleText(t) == text) return t;
  for (const auto& ch : o->children())
    if (const Text* t = LabelReading(ch.get(), text)) return t;
  return nullptr;
}

}  // namespace

// `o` must not be null; the caller checks that first.
bool LabelOf(const Object* o, std::string& shown) {
  const Text* t = o->GetComponentInChildren<Text>(true);  // its own first
  if (!t) return false;
  shown = Ui::VisibleText(t);
  return true;
}

bool SomeVisibleLabelContains(const std::string& text) {
  for (const auto& item : Ui::GraphicsInDrawOrder()) {
    const auto* t = dynamic_cast<const Text*>(item.graphic);
    if (t && item.alpha > 0 && item.ShowsThroughClip() && Ui::VisibleText(t).find(text) != std::string::npos) return true;
  }
  return false;
}

Object* TopmostHittableWithLabel(const std::string& text) {
  const auto& items = Ui::GraphicsInDrawOrder();
  // Walks the draw order backwards, so what was drawn last, on top, is tried first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic* g = it->graphic;
    if (!g->raycastTarget || !it->blocksRaycasts || it->groupAlpha <= 0) continue;
    Object* o = g->gameObject();
    // The result is the hittable graphic's object, not the text's: for a panel with a child
    // reading "OK" it is the panel.
    if (LabelReading(o, text)) return o;
  }
  return nullptr;
}

std::vector<Object*> VisibleInputFields() {
  std::vector<Object*> out;
  // Draw order decides the numbers `type-nth` uses; fields in a fully faded group are left out and
  // take none.
  for (InputField* f : Ui::InputFieldsInDrawOrder())
    if (CanvasGroup::EffectiveAlpha(f->gameObject()) > 0) out.push_back(f->gameObject());
  return out;
}

}  // namespace ds::ui

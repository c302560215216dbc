/*
 * Gathers the visible texts of an object's subtree by a depth-first walk, and finds the label
 * under a point by searching the draw order from its end, where the topmost items are.
 */
#include "platform/ui/access_text.h"

#include "platform/core/object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

void Collect(const Object* o, std::string& out) {
  if (!o->activeSelf()) return;
  for (const auto& c : o->components()) {
    const auto* t = dynamic_cast<const Text*>(c.get());
    if (!t || !t->isActiveAndEnabled() || t->color.a <= 0) continue;
    const std::string& shown = Ui::VisibleText(t);
    if (shown.empty()) continue;
    if (!out.empty()) out += '\n';
    out += shown;
  }
  for (const auto& ch : o->children()) Collect(ch.get(), out);
}

}  // namespace

std::string SpokenText(const Object* o) {
  std::string out;
  // Collect looks only at activeSelf from here down, so the ancestors are checked once here.
  if (o && o->ActiveInHierarchy()) Collect(o, out);
  return out;
}

const Object* LabelAt(float x, float y) {
  const auto& items = Ui::GraphicsInDrawOrder();
  // The index is unsigned; testing before the decrement visits index 0 and stops without wrapping.
  for (size_t i = items.size(); i-- > 0;) {
    const auto* t = dynamic_cast<const Text*>(items[i].graphic);
    if (t && items[i].alpha > 0 && !Ui::VisibleText(t).empty() && t->ContainsScreenPoint({x, y})) return t->gameObject();
  }
  return nullptr;
}

}  // namespace ds

/*
 * Turns the object tree into flat lists of graphics and input fields in drawing order. Build walks
 * from each world root; Visit hands every child its own copy of the layer, alpha, clip and
 * blocking state and adds items as it goes, and the lists are then sorted by layer and, within
 * one, by visiting order. BuildSurface runs the same walk over one offscreen surface into the
 * caller's list. Items and InputFields return what the last Build left in the shared State, as raw
 * pointers that do not keep their components alive.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/offscreen_surface.h"
#include "platform/ui/rect_mask.h"

namespace ds {
namespace {

// One bit each, so that Visit can gather the kinds of all components on an object in one value.
enum Kind : uint8_t { kNone = 0, kCanvas = 1, kGroup = 2, kGraphic = 4, kInputField = 8, kSurface = 16, kMask = 32, kKnown = 128 };

struct FieldEntry {
  InputField* field;
  int layer;
  uint32_t order;
};

struct State {
  std::vector<DrawItem> items;
  std::vector<FieldEntry> fieldEntries;
  std::vector<InputField*> fields;
  // One dynamic_cast set per component type, not per component per walk.
  std::unordered_map<const TypeInfo*, uint8_t> kinds;
  uint32_t order = 0;
};

State& S() {
  static State s;
  return s;
}

uint8_t Classify(const Component* c) {
  uint8_t k = kKnown;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const InputField*>(c)) k |= kInputField;
  if (dynamic_cast<const OffscreenSurface*>(c)) k |= kSurface;
  if (dynamic_cast<const RectMask*>(c)) k |= kMask;
  return k;
}

// Cached by TypeInfo, which holds only while components with the same TypeInfo are of the same C++
// type. Without one there is no key, so the casts run every time.
uint8_t KindOf(const Component* c) {
  const TypeInfo* t = c->type();
  if (!t) return Classify(c);
  auto& kinds = S().kinds;
  auto it = kinds.find(t);
  if (it != kinds.end()) return it->second;
  const uint8_t k = Classify(c);
  kinds.emplace(t, k);
  return k;
}

struct Walk {
  int layer = 0;
  float alpha = 1;
  bool blocks = true;
  bool inCanvas = false;
  bool clipped = false;
  Rect clip;
};

Rect Overlap(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that do not meet give size 0, not a negative one: x spans 0 to 10 and 20 to 30 give 10 -
  // 20 = -10, raised to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(const Object* o, Walk w, std::vector<DrawItem>& items, const Object* surface) {
  if (!o->activeSelf() || o->IsDestroyed()) return;
  State& s = S();
  const auto& comps = o->components();
  uint8_t here = 0;
  // The walk state is settled over all components before any graphic is added, so a group or mask
  // listed after a graphic on the same object still applies to it.
  for (const auto& up : comps) {
    const Component* c = up.get();
    if (c->IsDestroyed()) continue;
    const uint8_t k = KindOf(c);
    here |= k;
    if ((k & kSurface) && o != surface) return;  // drawn by its owner
    if (k & kCanvas) {
      const auto* cv = static_cast<const Canvas*>(c);
      if (!cv->enabled()) return;
      // The outermost canvas sets the layer in any case, a nested one only with overrideSorting.
      // Layers are not added up: a nested 5 inside a canvas at 100 sorts below its parent's
      // graphics.
      if (!w.inCanvas || cv->overrideSorting) w.layer = cv->sortingOrder;
      w.inCanvas = true;
    }
    if ((k & kMask) && c->enabled()) {
      const Rect bounds = static_cast<const RectMask*>(c)->ScreenBounds();
      // Nested masks intersect, so an inner mask can only narrow the clip.
      w.clip = w.clipped ? Overlap(w.clip, bounds) : bounds;
      w.clipped = true;
    }
    if ((k & kGroup) && c->enabled()) {
      const auto* g = static_cast<const CanvasGroup*>(c);
      w.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      w.blocks = w.blocks && g->blocksRaycasts;
    }
  }
  if (w.inCanvas && (here & (kGraphic | kInputField)) && o->rectTransform()) {
    for (const auto& up : comps) {
      Component* c = up.get();
      if (c->IsDestroyed() || !c->enabled()) continue;
      const uint8_t k = KindOf(c);
      if (k & kGraphic) {
        auto* g = static_cast<Graphic*>(c);
        // Group alpha 0.5 and colour alpha 0.5 are stored as 0.5 and 0.25: the groups' share stays
        // apart from the product.
        items.push_back({g, w.alpha, w.alpha * g->color.a, w.layer, s.order++, w.blocks, w.clipped, w.clip});
      }
      // A surface walk must not add fields, since this list belongs to Build.
      if ((k & kInputField) && !surface) s.fieldEntries.push_back({static_cast<InputField*>(c), w.layer, s.order++});
    }
  }
  // Children come after the object's own graphics, so within a layer they draw over their parent.
  for (const auto& ch : o->children()) Visit(ch.get(), w, items, surface);
}

template <class T>
bool ByLayerThenOrder(const T& a, const T& b) {
  return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
}

}  // namespace

void DrawList::Build() {
  State& s = S();
  s.items.clear();
  s.fieldEntries.clear();
  s.fields.clear();
  s.order = 0;
  for (const auto& r : World::Get().roots()) Visit(r.get(), Walk{}, s.items, nullptr);
  // std::sort needs no scratch memory; the keys are unique, so it is stable.
  if (!std::is_sorted(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>))
    std::sort(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>);
  if (!std::is_sorted(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>))
    std::sort(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>);
  for (const auto& e : s.fieldEntries) s.fields.push_back(e.field);
}

void DrawList::BuildSurface(const Object* surface, std::vector<DrawItem>& out) {
  out.clear();
  if (!surface) return;
  State& s = S();
  // Numbering starts afresh for the caller's list, and the shared counter is put back afterwards.
  const uint32_t keep = s.order;
  s.order = 0;
  Walk w;
  w.inCanvas = true;  // the surface is its own canvas
  Visit(surface, w, out, surface);
  s.order = keep;
  if (!std::is_sorted(out.begin(), out.end(), ByLayerThenOrder<DrawItem>))
    std::sort(out.begin(), out.end(), ByLayerThenOrder<DrawItem>);
}

const std::vector<DrawItem>& DrawList::Items() { return S().items; }
const std::vector<InputField*>& DrawList::InputFields() { return S().fields; }

bool DrawItem::ShowsThroughClip() const {
  if (!clipped) return true;
  if (clip.width <= 0 || clip.height <= 0 || !graphic || !graphic->rectTransform()) return false;
  Vector3 c[4];
  graphic->rectTransform()->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Compares the bounding box of the corners, so a rotated graphic can count as showing when only
  // its box overlaps. The comparisons are strict: merely touching the clip's edge does not count.
  return x1 > clip.x && x0 < clip.x + clip.width && y1 > clip.y && y0 < clip.y + clip.height;
}

}  // namespace ds

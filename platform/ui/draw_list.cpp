#include "platform/ui/draw_list.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/offscreen_surface.h"
#include "platform/ui/rect_mask.h"

namespace ds {
namespace {

// Cached on TypeInfo::engineKinds; kKnown marks a classified type.
enum Kind : uint32_t {
  kCanvas = 1, kGroup = 2, kGraphic = 4, kInputField = 8, kSurface = 16, kMask = 32, kKnown = 128
};

struct FieldEntry {
  InputField* field;
  int layer;
  uint32_t order;
};

// An enabled CanvasGroup met by the walk; `parent` is the group above it.
struct GroupNode {
  const CanvasGroup* group;
  int parent;
  float alpha;
  bool blocks;
};

// An enabled RectMask met by the walk; `parent` is the mask above it.
struct MaskNode {
  const RectMask* mask;
  int parent;
  Rect clip;
};

// An enabled canvas met by the walk with the fields that gave the layers:
// they are plain fields, so a change shows only by comparing.
struct CanvasNote {
  const Canvas* canvas;
  int sortingOrder;
  bool overrideSorting;
};

// What one walk fills: the kept list, or a surface's list.
struct Out {
  std::vector<DrawItem>& items;
  std::vector<GroupNode>& groups;
  std::vector<MaskNode>& masks;
  std::vector<CanvasNote>* canvases;  // the kept list only
};

struct State {
  std::vector<DrawItem> items;
  std::vector<FieldEntry> fieldEntries;
  std::vector<InputField*> fields;
  std::vector<GroupNode> groups, surfaceGroups;
  std::vector<MaskNode> masks, surfaceMasks;
  std::vector<CanvasNote> canvases;
  uint64_t builtVersion = 0;
  uint32_t order = 0;
};

State& S() {
  static State s;
  return s;
}

uint32_t Classify(const Component* c) {
  uint32_t k = kKnown;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const InputField*>(c)) k |= kInputField;
  if (dynamic_cast<const OffscreenSurface*>(c)) k |= kSurface;
  if (dynamic_cast<const RectMask*>(c)) k |= kMask;
  return k;
}

uint32_t KindOf(const Component* c) {
  const TypeInfo* t = c->type();
  if (!t) return Classify(c);
  if (!(t->engineKinds & kKnown)) t->engineKinds = Classify(c);
  return t->engineKinds;
}

struct Walk {
  int layer = 0;
  int group = -1;
  int mask = -1;
  bool inCanvas = false;
};

Rect Overlap(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(const Object* o, Walk w, Out& out, const Object* surface) {
  if (!o->activeSelf() || o->IsDestroyed()) return;
  State& s = S();
  const auto& comps = o->components();
  uint32_t here = 0;
  for (const auto& up : comps) {
    const Component* c = up.get();
    if (c->IsDestroyed()) continue;
    const uint32_t k = KindOf(c);
    here |= k;
    if ((k & kSurface) && o != surface) return;  // drawn by its owner
    if (k & kCanvas) {
      const auto* cv = static_cast<const Canvas*>(c);
      if (!cv->enabled()) return;
      if (out.canvases) out.canvases->push_back({cv, cv->sortingOrder, cv->overrideSorting});
      if (!w.inCanvas || cv->overrideSorting) w.layer = cv->sortingOrder;
      w.inCanvas = true;
    }
    if ((k & kMask) && c->enabled()) {
      out.masks.push_back({static_cast<const RectMask*>(c), w.mask, {}});
      w.mask = static_cast<int>(out.masks.size()) - 1;
    }
    if ((k & kGroup) && c->enabled()) {
      out.groups.push_back({static_cast<const CanvasGroup*>(c), w.group, 1, true});
      w.group = static_cast<int>(out.groups.size()) - 1;
    }
  }
  if (w.inCanvas && (here & (kGraphic | kInputField)) && o->rectTransform()) {
    for (const auto& up : comps) {
      Component* c = up.get();
      if (c->IsDestroyed() || !c->enabled()) continue;
      const uint32_t k = KindOf(c);
      if (k & kGraphic) {
        DrawItem d;
        d.graphic = static_cast<Graphic*>(c);
        d.layer = w.layer;
        d.order = s.order++;
        d.groupNode = w.group;
        d.maskNode = w.mask;
        out.items.push_back(d);
      }
      if ((k & kInputField) && !surface) s.fieldEntries.push_back({static_cast<InputField*>(c), w.layer, s.order++});
    }
  }
  for (const auto& ch : o->children()) Visit(ch.get(), w, out, surface);
}

template <class T>
bool ByLayerThenOrder(const T& a, const T& b) {
  return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
}

bool CanvasesAsBuilt(const State& s) {
  for (const CanvasNote& n : s.canvases)
    if (n.canvas->sortingOrder != n.sortingOrder || n.canvas->overrideSorting != n.overrideSorting) return false;
  return true;
}

void Rebuild(State& s) {
  s.items.clear();
  s.fieldEntries.clear();
  s.fields.clear();
  s.groups.clear();
  s.masks.clear();
  s.canvases.clear();
  s.order = 0;
  Out out{s.items, s.groups, s.masks, &s.canvases};
  for (const auto& r : World::Get().roots()) Visit(r.get(), Walk{}, out, nullptr);
  // std::sort needs no scratch memory; the keys are unique, so it is stable.
  if (!std::is_sorted(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>))
    std::sort(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>);
  if (!std::is_sorted(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>))
    std::sort(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>);
  for (const auto& e : s.fieldEntries) s.fields.push_back(e.field);
}

// Alphas, raycast blocking and mask clips are plain fields and positions
// that change any frame: read afresh on every use, over the kept structure.
void Refresh(std::vector<DrawItem>& items, std::vector<GroupNode>& groups, std::vector<MaskNode>& masks) {
  for (GroupNode& g : groups) {
    const float a = std::clamp(g.group->alpha, 0.0f, 1.0f);
    const bool b = g.group->blocksRaycasts;
    if (g.parent < 0) {
      g.alpha = a;
      g.blocks = b;
    } else {
      const GroupNode& p = groups[static_cast<size_t>(g.parent)];
      g.alpha = p.alpha * a;
      g.blocks = p.blocks && b;
    }
  }
  for (MaskNode& m : masks) {
    const Rect bounds = m.mask->ScreenBounds();
    m.clip = m.parent < 0 ? bounds : Overlap(masks[static_cast<size_t>(m.parent)].clip, bounds);
  }
  for (DrawItem& d : items) {
    const int gi = d.groupNode, mi = d.maskNode;
    d.groupAlpha = gi < 0 ? 1.0f : groups[static_cast<size_t>(gi)].alpha;
    d.blocksRaycasts = gi < 0 || groups[static_cast<size_t>(gi)].blocks;
    d.alpha = d.groupAlpha * d.graphic->color.a;
    d.clipped = mi >= 0;
    d.clip = mi < 0 ? Rect{} : masks[static_cast<size_t>(mi)].clip;
  }
}

}  // namespace

void DrawList::Build() {
  State& s = S();
  const World& world = World::Get();
  if (s.builtVersion != world.stateVersion() || !CanvasesAsBuilt(s)) {
    Rebuild(s);
    s.builtVersion = world.stateVersion();
  }
  Refresh(s.items, s.groups, s.masks);
}

void DrawList::Invalidate() { S().builtVersion = 0; }

void DrawList::BuildSurface(const Object* surface, std::vector<DrawItem>& out) {
  out.clear();
  if (!surface) return;
  State& s = S();
  const uint32_t keep = s.order;
  s.order = 0;
  s.surfaceGroups.clear();
  s.surfaceMasks.clear();
  Walk w;
  w.inCanvas = true;  // the surface is its own canvas
  Out o{out, s.surfaceGroups, s.surfaceMasks, nullptr};
  Visit(surface, w, o, surface);
  s.order = keep;
  if (!std::is_sorted(out.begin(), out.end(), ByLayerThenOrder<DrawItem>))
    std::sort(out.begin(), out.end(), ByLayerThenOrder<DrawItem>);
  Refresh(out, s.surfaceGroups, s.surfaceMasks);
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
  return x1 > clip.x && x0 < clip.x + clip.width && y1 > clip.y && y0 < clip.y + clip.height;
}

}  // namespace ds

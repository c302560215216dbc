#include "platform/ui/draw_list.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"

namespace ds {
namespace {

// Cached on TypeInfo::engineKinds; kKnown marks a classified type.
enum Kind : uint32_t { kCanvas = 1, kGroup = 2, kGraphic = 4, kInputField = 8, kKnown = 128 };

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

// An enabled canvas met by the walk with the fields that gave the layers:
// they are plain fields, so a change shows only by comparing.
struct CanvasNote {
  const Canvas* canvas;
  int sortingOrder;
  bool overrideSorting;
};

struct State {
  std::vector<DrawItem> items;
  std::vector<FieldEntry> fieldEntries;
  std::vector<InputField*> fields;
  std::vector<GroupNode> groups;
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
  bool inCanvas = false;
};

void Visit(const Object* o, Walk w) {
  if (!o->activeSelf() || o->IsDestroyed()) return;
  State& s = S();
  const auto& comps = o->components();
  uint32_t here = 0;
  for (const auto& up : comps) {
    const Component* c = up.get();
    if (c->IsDestroyed()) continue;
    const uint32_t k = KindOf(c);
    here |= k;
    if (k & kCanvas) {
      const auto* cv = static_cast<const Canvas*>(c);
      if (!cv->enabled()) return;
      s.canvases.push_back({cv, cv->sortingOrder, cv->overrideSorting});
      if (!w.inCanvas || cv->overrideSorting) w.layer = cv->sortingOrder;
      w.inCanvas = true;
    }
    if ((k & kGroup) && c->enabled()) {
      s.groups.push_back({static_cast<const CanvasGroup*>(c), w.group, 1, true});
      w.group = static_cast<int>(s.groups.size()) - 1;
    }
  }
  if (w.inCanvas && (here & (kGraphic | kInputField)) && o->rectTransform()) {
    for (const auto& up : comps) {
      Component* c = up.get();
      if (c->IsDestroyed() || !c->enabled()) continue;
      const uint32_t k = KindOf(c);
      if (k & kGraphic) {
        s.items.push_back({static_cast<Graphic*>(c), 1, 1, w.layer, s.order++, true, w.group});
      }
      if (k & kInputField) s.fieldEntries.push_back({static_cast<InputField*>(c), w.layer, s.order++});
    }
  }
  for (const auto& ch : o->children()) Visit(ch.get(), w);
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
  s.canvases.clear();
  s.order = 0;
  for (const auto& r : World::Get().roots()) Visit(r.get(), Walk{});
  // std::sort needs no scratch memory; the keys are unique, so it is stable.
  if (!std::is_sorted(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>))
    std::sort(s.items.begin(), s.items.end(), ByLayerThenOrder<DrawItem>);
  if (!std::is_sorted(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>))
    std::sort(s.fieldEntries.begin(), s.fieldEntries.end(), ByLayerThenOrder<FieldEntry>);
  for (const auto& e : s.fieldEntries) s.fields.push_back(e.field);
}

// Alphas and raycast blocking are plain fields that fades change every
// frame: read afresh on every use, over the kept structure.
void RefreshGroups(State& s) {
  for (GroupNode& g : s.groups) {
    const float a = std::clamp(g.group->alpha, 0.0f, 1.0f);
    const bool b = g.group->blocksRaycasts;
    if (g.parent < 0) {
      g.alpha = a;
      g.blocks = b;
    } else {
      const GroupNode& p = s.groups[static_cast<size_t>(g.parent)];
      g.alpha = p.alpha * a;
      g.blocks = p.blocks && b;
    }
  }
  for (DrawItem& d : s.items) {
    const int gi = d.groupNode;
    d.groupAlpha = gi < 0 ? 1.0f : s.groups[static_cast<size_t>(gi)].alpha;
    d.blocksRaycasts = gi < 0 || s.groups[static_cast<size_t>(gi)].blocks;
    d.alpha = d.groupAlpha * d.graphic->color.a;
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
  RefreshGroups(s);
}

void DrawList::Invalidate() { S().builtVersion = 0; }

const std::vector<DrawItem>& DrawList::Items() { return S().items; }
const std::vector<InputField*>& DrawList::InputFields() { return S().fields; }

}  // namespace ds

#include "platform/ui/access_highlight.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

constexpr int kLayer = 30000;   // above every authored canvas
constexpr float kOutset = 8;    // canvas units outside the object's rect
constexpr float kInner = 8;     // the bright band
constexpr float kEdge = 4;      // the dark band around it, so it shows on light and dark

struct Frame {
  Ref<Object> root;    // the frame's object; its 8 bars are its children
  Ref<Object> target;
};

Ref<Object> overlay;
Frame frames[2];

const Color kColours[2] = {{1.0f, 0.56f, 0.0f, 1}, {1.0f, 0.86f, 0.0f, 1}};  // carry orange, scan yellow
const Color kDark{0.06f, 0.09f, 0.16f, 1};

void AddBar(Object* parent, Color c) {
  Object* bar = World::Get().Create("Bar", parent);
  auto* img = bar->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = false;
}

Object* MakeOverlay() {
  if (overlay) return overlay.Get();
  Object* root = World::Get().Create("AccessHighlight");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kLayer;
  for (int k = 0; k < 2; ++k) {
    Object* f = World::Get().Create(k == 0 ? "Carry" : "Scan", root);
    for (int i = 0; i < 4; ++i) AddBar(f, kDark);
    for (int i = 0; i < 4; ++i) AddBar(f, kColours[k]);
    f->SetActive(false);
    frames[k].root = f;
  }
  World::Get().KeepAlive(root);
  overlay = root;
  return root;
}

void PlaceBar(Object* bar, Vector2 lo, Vector2 hi) {
  RectTransform* rt = bar->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  rt->sizeDelta = {hi.x - lo.x, hi.y - lo.y};
}

// Four bars making a band of width w just outside [lo, hi].
void PlaceBand(Object* f, size_t first, Vector2 lo, Vector2 hi, float w) {
  const auto& kids = f->children();
  PlaceBar(kids[first + 0].get(), {lo.x - w, hi.y}, {hi.x + w, hi.y + w});  // top
  PlaceBar(kids[first + 1].get(), {lo.x - w, lo.y - w}, {hi.x + w, lo.y});  // bottom
  PlaceBar(kids[first + 2].get(), {lo.x - w, lo.y}, {lo.x, hi.y});          // left
  PlaceBar(kids[first + 3].get(), {hi.x, lo.y}, {hi.x + w, hi.y});          // right
}

// A name hanging below a figure is part of what the child sees as the item.
void AddLabels(const Object* o, Vector2& lo, Vector2& hi) {
  for (const auto& ch : o->children()) {
    if (!ch->activeSelf()) continue;
    const auto* t = ch->GetComponent<Text>();
    Vector2 l, h;
    if (t && t->enabled() && !t->text.empty() && Ui::ScreenBounds(ch.get(), l, h)) {
      lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
      hi = {std::max(hi.x, h.x), std::max(hi.y, h.y)};
    }
    AddLabels(ch.get(), lo, hi);
  }
}

void Follow() {
  for (auto& f : frames) {
    Object* frame = f.root.Get();
    if (!frame) continue;
    Object* t = f.target.Get();
    const bool shown = t && t->ActiveInHierarchy() && t->rectTransform();
    if (frame->activeSelf() != shown) frame->SetActive(shown);
    if (!shown) continue;
    Vector2 lo, hi;
    Ui::ScreenBounds(t, lo, hi);
    AddLabels(t, lo, hi);
    lo = Canvas::ScreenToReference(lo) - Vector2{kOutset, kOutset};
    hi = Canvas::ScreenToReference(hi) + Vector2{kOutset, kOutset};
    PlaceBand(frame, 4, lo, hi, kInner);
    PlaceBand(frame, 0, lo - Vector2{kInner, kInner}, hi + Vector2{kInner, kInner}, kEdge);
  }
}

// After layout and animation, so a frame sits where its object is drawn.
const int followPhase = World::Get().AddPhase(static_cast<Phase>(70), [] { Follow(); });

}  // namespace

void AccessHighlight::Show(Kind kind, Object* target) {
  Frame& f = frames[static_cast<int>(kind)];
  if (!target && !f.root) return;  // nothing to hide: make nothing
  MakeOverlay();
  f.target = target;
  Follow();
}

Object* AccessHighlight::Target(Kind kind) { return frames[static_cast<int>(kind)].target.Get(); }

}  // namespace ds

/*
 * Keeps what lies under a page switched on or off with the page's recognition. Awake sizes the
 * rect, switches the content off and registers with BookTracking; OnDestroy unregisters. SetFound
 * acts on changes, while Refresh repeats the current state.
 */
#include "platform/ar/image_target.h"

#include "platform/ar/book_tracking.h"
#include "platform/ar/box_collider.h"
#include "platform/ar/skinned_mesh_renderer.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace ds {
namespace {
const auto reg = Register<ImageTarget>("ImageTarget")
                     .Field("picture", &ImageTarget::picture)
                     .Field("size", &ImageTarget::size)
                     .Field("page", &ImageTarget::page);

// Walks the whole subtree, the page's own object included, and overwrites the enabled state of
// these four kinds of component; others are left alone.
void Switch(Object* o, bool on) {
  for (const auto& c : o->components()) {
    Component* k = c.get();
    if (dynamic_cast<Graphic*>(k) || dynamic_cast<Canvas*>(k) || dynamic_cast<BoxCollider*>(k) ||
        dynamic_cast<SkinnedMeshRenderer*>(k))
      k->SetEnabled(on);
  }
  for (const auto& ch : o->children()) Switch(ch.get(), on);
}
}  // namespace

void ImageTarget::Awake() {
  if (RectTransform* r = rectTransform()) {
    // The page's rect, centred on the origin, so content anchors to the page.
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {};
    r->sizeDelta = size;
  }
  SetFound(false);
  BookTracking::Get().Add(this);
}

void ImageTarget::OnDestroy() { BookTracking::Get().Remove(this); }

void ImageTarget::Refresh() {
  fresh = false;
  // Goes straight to Switch, because SetFound would return early on an unchanged state.
  Switch(gameObject(), found_);
}

void ImageTarget::SetFound(bool on) {
  if (on == found_) return;
  found_ = on;
  missed = 0;
  Switch(gameObject(), on);
  // Transitions only, so a page in view logs nothing frame after frame.
  if (on || seen_) Debug::Log("book: " + gameObject()->name + (on ? " recognised" : " lost"));
  // Until the first recognition this stays false, which keeps the switch-off in Awake from being
  // logged as a loss.
  seen_ = seen_ || on;
}

}  // namespace ds

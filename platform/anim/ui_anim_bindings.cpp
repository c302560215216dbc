// The widget properties clips can animate: colour and alpha of graphics,
// alpha of fading groups, the picture and fill of images.
#include "platform/anim/anim_bindings.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace ds {
namespace {

// Initialising this constant performs the registrations, so they happen during static
// initialisation without a call from elsewhere.
const bool registered = [] {
  AnimProperty color;
  color.name = "color";
  color.kind = AnimKind::Colour;
  // Returning false tells the caller that the object has no Graphic, and v is then left untouched.
  color.get = [](Object& o, AnimValue& v) {
    const Graphic* g = o.GetComponent<Graphic>();
    if (!g) return false;
    v.n[0] = g->color.r, v.n[1] = g->color.g, v.n[2] = g->color.b, v.n[3] = g->color.a;
    return true;
  };
  // Writes all four channels, alpha included, so on an object without a CanvasGroup it shares
  // color.a with the "alpha" property below and the later write wins.
  color.set = [](Object& o, const AnimValue& v) {
    if (Graphic* g = o.GetComponent<Graphic>()) g->color = {v.n[0], v.n[1], v.n[2], v.n[3]};
  };
  AnimBindings::Register(std::move(color));

  // A fading group's alpha where the object has one, else its graphic's.
  AnimBindings::RegisterFloat(
      "alpha",
      [](Object& o, float& a) {
        if (const CanvasGroup* cg = o.GetComponent<CanvasGroup>()) a = cg->alpha;
        else if (const Graphic* g = o.GetComponent<Graphic>()) a = g->color.a;
        else return false;
        return true;
      },
      [](Object& o, float a) {
        // Tests the components in the same order as the getter: with both present, the group's
        // alpha is the one read and written, and the graphic's own stays as it is.
        if (CanvasGroup* cg = o.GetComponent<CanvasGroup>()) cg->alpha = a;
        else if (Graphic* g = o.GetComponent<Graphic>()) g->color.a = a;
      });

  AnimBindings::RegisterFloat(
      "fillAmount",
      [](Object& o, float& f) {
        const Image* i = o.GetComponent<Image>();
        if (i) f = i->fillAmount;
        return i != nullptr;
      },
      [](Object& o, float f) {
        if (Image* i = o.GetComponent<Image>()) i->fillAmount = f;
      });

  AnimProperty picture;
  picture.name = "picture";
  picture.kind = AnimKind::Asset;
  picture.load = [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
    return Assets::Load<Sprite>(path, error);
  };
  picture.get = [](Object& o, AnimValue& v) {
    const Image* i = o.GetComponent<Image>();
    if (i) v.asset = i->sprite;
    return i != nullptr;
  };
  picture.set = [](Object& o, const AnimValue& v) {
    // The cast is unchecked, so v.asset must hold a Sprite, as the values from load and get above
    // do; a null one clears the image's sprite.
    if (Image* i = o.GetComponent<Image>()) i->sprite = std::static_pointer_cast<Sprite>(v.asset);
  };
  AnimBindings::Register(std::move(picture));
  return true;
}();

}  // namespace
}  // namespace ds

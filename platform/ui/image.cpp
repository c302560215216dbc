/*
 * Works out which rect an Image covers and which part of its picture goes there, and can size the
 * rect to the picture. DrawGeometry fits the aspect first and cuts the fill from the fitted rect.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/object.h"

namespace ds {
namespace {
const auto reg = Register<Image>("Image")
                     .Base<Graphic>()
                     .Field("sprite", &Image::sprite)
                     .Field("imageType", &Image::type)  // "type" names the component in content
                     .Field("fillAmount", &Image::fillAmount)
                     .Field("fillOrigin", &Image::fillOrigin)
                     .Field("preserveAspect", &Image::preserveAspect)
                     .Method("SetNativeSize", &Image::SetNativeSize);
}  // namespace

void Image::DrawGeometry(Rect& r, Rect& uv) const {
  const RectTransform* rt = rectTransform();
  r = rt ? rt->rect() : Rect{};
  uv = {0, 0, 1, 1};
  if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // The rect is wider than the picture: a 200 by 100 picture in a 300 by 100 rect gets width 200
    // and moves 50 right, which centres it.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  if (type == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const float w = r.width * f;
    // Filled 0.25 from the right, a width of 200 becomes 50, moved by 150, with uv from 0.75 to 1.
    if (fillOrigin == FillOrigin::Right) {
      r.x += r.width - w;
      uv.x = 1 - f;
    }
    r.width = w;
    uv.width = f;
  }
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->width));
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->height));
}

}  // namespace ds

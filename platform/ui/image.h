#pragma once
// A picture in a rect; with no picture it draws its colour. Filled images
// draw the first `fillAmount` of their width from `fillOrigin`.
#include <memory>

#include "platform/core/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1, used when type is Filled
  FillOrigin fillOrigin = FillOrigin::Left;
  bool preserveAspect = false;

  // What the front end draws: the local rect (from the pivot, canvas units)
  // and the part of the picture, in 0..1 with y up. An empty rect draws nothing.
  void DrawGeometry(Rect& rect, Rect& uv) const;
  // Sizes the rect to the picture's pixel size.
  void SetNativeSize();
};

}  // namespace ds

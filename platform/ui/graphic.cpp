/*
 * Registers Graphic's fields, with CheckTargetSize as validator, and tests hits against the
 * object's rect alone, so colour and alpha play no part in it.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/target_size.h"

namespace ds {
namespace {
const auto reg = Register<Graphic>("Graphic")
                     .Field("color", &Graphic::color)
                     .Field("raycastTarget", &Graphic::raycastTarget)
                     .Validate(CheckTargetSize);
}  // namespace

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screen);
}

}  // namespace ds

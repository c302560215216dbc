/*
 * Copies the shoe's picture and name to the card; without a shoe nothing changes.
 */
#include "games/qa/shoe_display.h"

#include "platform/ui/image.h"

namespace {
const auto reg = ds::Register<ShoeDisplay>("ShoeDisplay").Field("shoeImage", &ShoeDisplay::shoeImage);
}  // namespace

void ShoeDisplay::Apply() {
  if (!shoe) return;
  if (shoeImage) shoeImage->sprite = shoe->image;
  shoeName = shoe->name;
}

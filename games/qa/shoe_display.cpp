/*
 * Copies a shoe record's picture and name onto its card; grading later compares the copied
 * `shoeName` with the girl's `correctShoeName`.
 */
#include "games/qa/shoe_display.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
const auto reg = ds::Register<ShoeDisplay>("ShoeDisplay").Field("shoeImage", &ShoeDisplay::shoeImage)
                     .Field("nameLabel", &ShoeDisplay::nameLabel);
}  // namespace

void ShoeDisplay::Apply() {
  if (!shoe) return;
  if (shoeImage) shoeImage->sprite = shoe->image;
  shoeName = shoe->name;
  if (nameLabel) nameLabel->text = shoe->name;
}

/*
 * Copies a girl's outfit name and picture to whichever widgets are set and keeps the name of her
 * shoe; without a girl nothing changes.
 */
#include "games/qa/girl_display.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
const auto reg = ds::Register<GirlDisplay>("GirlDisplay")
                     .Field("clothName", &GirlDisplay::clothName)
                     .Field("girlImage", &GirlDisplay::girlImage)
                     .Field("ShoeParent", &GirlDisplay::ShoeParent);
}  // namespace

// Assigning `girl` after the start changes nothing on screen until this runs again.
void GirlDisplay::Apply() {
  if (!girl) return;
  if (clothName) clothName->text = girl->clothName;
  if (girlImage) girlImage->sprite = girl->image;
  correctShoeName = girl->correctShoeName;
}

ds::Object* GirlDisplay::ShoeHolder() const { return ShoeParent ? ShoeParent.Get() : gameObject(); }

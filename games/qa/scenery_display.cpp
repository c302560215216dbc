/*
 * Copies the place's name and picture into the display, writing only what differs.
 */
#include "games/qa/scenery_display.h"

#include "platform/ui/image.h"

namespace {
const auto reg = ds::Register<SceneryDisplay>("SceneryDisplay")
                     .Field("scenery", &SceneryDisplay::scenery)
                     .Field("sceneryImage", &SceneryDisplay::sceneryImage);
}  // namespace

void SceneryDisplay::Start() {
  if (!scenery) return;
  UpdateData();
  // Done only here: a later Show changes the picture and `sceneryName` but leaves the object's
  // name as it is.
  gameObject()->name = scenery->name;
}

void SceneryDisplay::UpdateData() {
  if (!scenery) return;
  if (sceneryName != scenery->name) sceneryName = scenery->name;
  if (sceneryImage && sceneryImage->sprite != scenery->image) sceneryImage->sprite = scenery->image;
}

/*
 * Compares the displayed place with the last one seen and, when it differs, plays the clip paired
 * with it.
 */
#include "games/qa/place_narration.h"

#include "games/qa/scenery_display.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace {
const auto reg = ds::Register<PlaceNarration>("PlaceNarration")
                     .Field("display", &PlaceNarration::display)
                     .Field("voice", &PlaceNarration::voice)
                     .Field("places", &PlaceNarration::places)
                     .Field("clips", &PlaceNarration::clips)
                     .Method("Replay", &PlaceNarration::Replay);
}  // namespace

void PlaceNarration::Update() {
  const Scenery* now = display ? display->scenery.get() : nullptr;
  if (now == spoken_) return;
  // Stored before Replay, which looks up `spoken_`. A place that could not be spoken is not tried
  // again on the next frame.
  spoken_ = now;
  Replay();
}

void PlaceNarration::Replay() {
  if (!voice || !voice->isActiveAndEnabled() || !spoken_) return;
  // The shorter list sets the limit: with three places and two clips, the third place stays
  // silent.
  for (size_t i = 0; i < places.size() && i < clips.size(); ++i)
    if (places[i].get() == spoken_) {
      voice->clip = clips[i];
      voice->Play();
      return;
    }
}

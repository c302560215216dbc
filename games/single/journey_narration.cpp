/*
 * Watches the minibus controller and speaks the destination once when a new stage is being played.
 * Update remembers the last stage it handled, and Replay looks up the current destination in
 * places and plays the clip at the same index.
 */
#include "games/single/journey_narration.h"

#include "games/qa/get_off_game_level.h"
#include "games/single/new_get_off_game_controller.h"
#include "platform/audio/audio_source.h"

namespace {
using T = JourneyNarration;
const auto reg = ds::Register<T>("JourneyNarration")
                     .Field("voice", &T::voice)
                     .Field("places", &T::places)
                     .Field("clips", &T::clips)
                     .Method("Replay", &T::Replay)
                     .Validate([](const T& n, ds::Validation& v) {
                       if (n.clips.size() != n.places.size())
                         v.Error("clips", std::to_string(n.clips.size()) + " clips for " +
                                              std::to_string(n.places.size()) + " places");
                     });
}  // namespace

void JourneyNarration::Update() {
  const NewGetOffGameController* game = NewGetOffGameController::instate.Get();
  // Stages are told apart by number alone, and -1 lets stage 0 count as new.
  if (!game || game->state != NewGetOffGameController::State::Playing || game->nowStage == spokenStage_) return;
  // Set even if Replay finds nothing to play, so a stage without a clip is not tried again each
  // frame.
  spokenStage_ = game->nowStage;
  Replay();
}

void JourneyNarration::Replay() {
  const NewGetOffGameController* game = NewGetOffGameController::instate.Get();
  if (!game || !voice || !game->Playable() || !game->correctgetoffLevel) return;
  const auto& questions = game->correctgetoffLevel->questions;
  if (game->nowStage < 0 || game->nowStage >= static_cast<int>(questions.size())) return;
  const Scenery* destination = questions[static_cast<size_t>(game->nowStage)].get();
  for (size_t i = 0; i < places.size() && i < clips.size(); ++i) {
    // Places are compared by address, so the list must hold the same Scenery objects as the
    // level's questions. A match without a clip is passed over and the search goes on.
    if (places[i].get() != destination || !clips[i]) continue;
    voice->clip = clips[i];
    voice->Play();
    return;
  }
}

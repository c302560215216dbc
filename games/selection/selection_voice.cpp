/*
 * Turns changes in a game's state into sound by polling. Start finds the game among the components
 * of the same object; each Update then compares the game's screen and pick count with the values
 * remembered from the last one, and plays something when they differ. Spoken lines go through one
 * audio source and effects through another, so a chime does not replace the clip being spoken.
 */
#include "games/selection/selection_voice.h"

#include "games/selection/voice_cue.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "shell/sound_data.h"

namespace selection {

namespace {
const auto reg = ds::Register<SelectionVoice>("SelectionVoice")
                     .Field("voice", &SelectionVoice::voice)
                     .Field("effects", &SelectionVoice::effects)
                     .Field("sounds", &SelectionVoice::sounds)
                     .Field("title", &SelectionVoice::title)
                     .Field("questions", &SelectionVoice::questions)
                     .Method("SpeakTitle", &SelectionVoice::SpeakTitle)
                     .Method("SpeakQuestion", &SelectionVoice::SpeakQuestion);
}  // namespace

void SelectionVoice::Start() {
  // The first component that implements VoiceCue wins. With none, Update stays silent, though
  // SpeakTitle still works because it needs no game.
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<const VoiceCue*>(c.get())) {
      game_ = c.get();
      break;
    }
  if (!game_) ds::Debug::Log("SelectionVoice: no selection game on " + gameObject()->Path());
}

const VoiceCue* SelectionVoice::Cue() const { return game_ ? dynamic_cast<const VoiceCue*>(game_.Get()) : nullptr; }

void SelectionVoice::Update() {
  const VoiceCue* cue = Cue();
  if (!cue) return;
  const int screen = cue->CueScreen();
  // screen_ starts at -1, so an intro already showing at the first Update counts as a change and
  // gets its title spoken.
  if (screen != screen_) {
    screen_ = screen;
    if (screen == 0) SpeakTitle();
    if (screen == 1) {
      Effect(static_cast<int>(SoundData::Type::Start));
      SpeakQuestion();
    }
    if (screen == 2) Effect(static_cast<int>(SoundData::Type::End));
  }
  const int picks = cue->CuePicks();
  // Only a rise sounds, and only once per Update, however many picks were added. A drop is stored
  // silently: after 3 falls to 0, the next pick (0 to 1) sounds again.
  if (picks > picks_) Effect(static_cast<int>(cue->CueLastRight() ? SoundData::Type::Correct : SoundData::Type::Wrong));
  picks_ = picks;
}

void SelectionVoice::SpeakTitle() { Say(title); }

void SelectionVoice::SpeakQuestion() {
  const VoiceCue* cue = Cue();
  const int k = cue ? cue->CueLevel() : -1;
  // Without a game k is -1, and a level with no recorded question is passed over in silence.
  if (k >= 0 && k < static_cast<int>(questions.size())) Say(questions[static_cast<size_t>(k)]);
}

void SelectionVoice::Say(const std::shared_ptr<ds::AudioClip>& clip) {
  if (!voice || !clip || !voice->isActiveAndEnabled()) return;
  voice->clip = clip;  // a new line cuts the last one short
  voice->Play();
}

void SelectionVoice::Effect(int type) {
  if (!effects || !sounds || !effects->isActiveAndEnabled()) return;
  if (auto clip = sounds->Clip(static_cast<SoundData::Type>(type))) effects->PlayOneShot(clip);
}

}  // namespace selection

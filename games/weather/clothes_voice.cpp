/*
 * Polls the weather game once a frame and turns changes of its screen or level serial into
 * narration and effects. Start finds the game among the components of its own object, and Update
 * compares what the game shows with the values kept from the frame before. Spoken lines go through
 * Say and feedback through Effect, each with its own player field. Taps on garments arrive through
 * the static SpeakItem, which uses the instance stored by Awake.
 */
#include "games/weather/clothes_voice.h"

#include "games/weather/clothes_host.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "shell/item.h"
#include "shell/sound_data.h"

namespace ChangeClothes {

namespace {
using V = ClothesVoice;

// Each weather and each garment needs its clip: a list shorter than its
// items leaves an item silent.
void Check(const V& v, ds::Validation& out) {
  // `effects` and `sounds` are left out of the checks because Effect simply stays silent without
  // them.
  if (!v.voice) out.Error("voice", "no sound player for the narration");
  if (!v.title) out.Error("title", "no title clip");
  if (v.questions.size() != v.weathers.size())
    out.Error("questions", std::to_string(v.questions.size()) + " clips for " + std::to_string(v.weathers.size()) +
                               " weathers (one each)");
  if (v.names.size() != v.clothes.size())
    out.Error("names", std::to_string(v.names.size()) + " clips for " + std::to_string(v.clothes.size()) +
                           " garments (one each)");
  for (size_t k = 0; k < v.questions.size(); ++k)
    if (!v.questions[k]) out.Error("questions[" + std::to_string(k) + "]", "no clip");
  for (size_t k = 0; k < v.names.size(); ++k)
    if (!v.names[k]) out.Error("names[" + std::to_string(k) + "]", "no clip");
}

const auto reg = ds::Register<V>("ClothesVoice")
                     .Field("voice", &V::voice)
                     .Field("effects", &V::effects)
                     .Field("sounds", &V::sounds)
                     .Field("title", &V::title)
                     .Field("weathers", &V::weathers)
                     .Field("questions", &V::questions)
                     .Field("clothes", &V::clothes)
                     .Field("names", &V::names)
                     .Method("SpeakTitle", &V::SpeakTitle)
                     .Method("SpeakQuestion", &V::SpeakQuestion)
                     .Validate(Check);

template <class List>
int IndexOf(const List& list, const General::Item* item) {
  // Compares addresses, not names or contents, so the lists must hold the very item objects that
  // the game and the views use.
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k].get() == item) return static_cast<int>(k);
  return -1;
}
}  // namespace

void ClothesVoice::Awake() { Instate = this; }

void ClothesVoice::Start() {
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<const ClothesHost*>(c.get())) {
      game_ = c.get();
      break;
    }
  if (!game_) ds::Debug::Log("ClothesVoice: no weather game on " + gameObject()->Path());
}

ClothesHost* ClothesVoice::Host() const { return game_ ? dynamic_cast<ClothesHost*>(game_.Get()) : nullptr; }

void ClothesVoice::Update() {
  const ClothesHost* host = Host();
  if (!host) return;
  const int screen = host->ShownScreen();
  const int serial = host->LevelSerial();
  // screen_ starts at -1, so a game already on the intro in the first frame still gets its title
  // spoken.
  if (screen != screen_) {
    if (screen == 0) SpeakTitle();
    // Only a step from the game to the result is judged; reaching screen 2 any other way plays
    // nothing.
    if (screen == 2 && screen_ == 1)
      Effect(static_cast<int>(host->LastRight() ? SoundData::Type::Correct : SoundData::Type::Wrong));
    if (screen == 3) Effect(static_cast<int>(SoundData::Type::End));
  }
  // A new serial counts even while the screen stays at 1, so going from serial 4 to 5 asks the
  // next question. screen_ must still hold the last frame's value here, which is why it is stored
  // at the end.
  if (screen == 1 && (screen != screen_ || serial != serial_)) {
    Effect(static_cast<int>(SoundData::Type::Start));
    SpeakQuestion();
    serial_ = serial;
  }
  screen_ = screen;
}

void ClothesVoice::SpeakTitle() { Say(title); }

void ClothesVoice::SpeakQuestion() {
  const ClothesHost* host = Host();
  const int k = host ? IndexOf(weathers, host->ShownWeather()) : -1;
  // A clip list shorter than its items skips the line instead of reading past the end.
  if (k >= 0 && k < static_cast<int>(questions.size())) Say(questions[static_cast<size_t>(k)]);
}

void ClothesVoice::Speak(const General::Item& garment) {
  const int k = IndexOf(clothes, &garment);
  if (k >= 0 && k < static_cast<int>(names.size())) Say(names[static_cast<size_t>(k)]);
}

void ClothesVoice::SpeakItem(const General::Item& garment) {
  if (ClothesVoice* v = Instate.Get()) v->Speak(garment);
}

void ClothesVoice::Say(const std::shared_ptr<ds::AudioClip>& clip) {
  if (!voice || !clip || !voice->isActiveAndEnabled()) return;
  voice->clip = clip;
  voice->Play();
}

void ClothesVoice::Effect(int type) {
  if (!effects || !sounds || !effects->isActiveAndEnabled()) return;
  if (auto clip = sounds->Clip(static_cast<SoundData::Type>(type))) effects->PlayOneShot(clip);
}

}  // namespace ChangeClothes

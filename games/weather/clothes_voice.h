#pragma once
// Sound of the weather games, for children who cannot read yet: the title
// on the intro screen, the weather question when a level is laid out (and
// again on the "再聽一次" button), a garment's name when it is tapped, and
// (where `effects` is set) the start chime and a chime or a buzz for the
// judged level. It watches the weather game on its own object and changes
// nothing in it.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class AudioSource;
struct AudioClip;
}  // namespace ds
namespace General {
struct Item;
}
struct SoundData;

namespace ChangeClothes {

class ClothesHost;

class ClothesVoice : public ds::Component {
 public:
  ds::Ref<ds::AudioSource> voice;    // narration; a new line cuts the last one short
  ds::Ref<ds::AudioSource> effects;  // optional: feedback sounds
  std::shared_ptr<SoundData> sounds;
  std::shared_ptr<ds::AudioClip> title;
  // Weather items and the question spoken for each, by index.
  std::vector<std::shared_ptr<General::Item>> weathers;
  std::vector<std::shared_ptr<ds::AudioClip>> questions;
  // Garments and their names spoken, by index.
  std::vector<std::shared_ptr<General::Item>> clothes;
  std::vector<std::shared_ptr<ds::AudioClip>> names;

  static inline ds::Ref<ClothesVoice> Instate;

  void Awake() override;
  void Start() override;
  void Update() override;
  void SpeakTitle();
  void SpeakQuestion();
  void Speak(const General::Item& garment);
  // The scene's voice speaks the garment's name; nothing without one.
  static void SpeakItem(const General::Item& garment);

 private:
  ClothesHost* Host() const;
  void Say(const std::shared_ptr<ds::AudioClip>& clip);
  void Effect(int type);
  ds::Ref<ds::Component> game_;
  int screen_ = -1;
  int serial_ = -1;
};

}  // namespace ChangeClothes

#pragma once
// Sound for the selection games, for children who cannot read yet: the
// game's title on the intro screen, the level's question when the game
// screen opens (and again on a tap on the question), a chime or a buzz for
// every accepted pick, and the closing chime. It watches the game on its own
// object and changes nothing in it.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class AudioSource;
struct AudioClip;
}  // namespace ds
struct SoundData;

namespace selection {

class VoiceCue;

class SelectionVoice : public ds::Component {
 public:
  ds::Ref<ds::AudioSource> voice;    // narration
  ds::Ref<ds::AudioSource> effects;  // feedback sounds
  std::shared_ptr<SoundData> sounds;
  std::shared_ptr<ds::AudioClip> title;
  std::vector<std::shared_ptr<ds::AudioClip>> questions;  // by level index

  void Start() override;
  void Update() override;
  void SpeakTitle();
  void SpeakQuestion();

 private:
  const VoiceCue* Cue() const;
  void Say(const std::shared_ptr<ds::AudioClip>& clip);
  void Effect(int type);
  ds::Ref<ds::Component> game_;
  int screen_ = -1;
  int picks_ = 0;
};

}  // namespace selection

#pragma once
// Plays sounds from its object. `clip` is the main sound (Play, Stop,
// IsPlaying); PlayOneShot plays another sound over it without touching the
// main one. Switching the object off stops its sounds; with playOnAwake the
// main clip starts each time the object comes on.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace ds {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;  // 0..1
  bool playOnAwake = true;
  bool mute = false;

  AudioSource() = default;
  AudioSource(const AudioSource& o);  // authored fields only
  ~AudioSource() override;

  // Starts the main clip from its beginning (again, if it is playing).
  void Play();
  // Plays `sound` once over what plays; `clip` and its playing stay as they are.
  void PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1);
  // Stops the main clip and the one-shots.
  void Stop();
  bool IsPlaying() const;  // the main clip only
  float time() const;      // seconds into the main clip; 0 when it does not play

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // follows volume and mute

 private:
  float Effective() const;  // volume, mute and the mix's volume for the clip
  int channel_ = 0;
  struct OneShot {
    int channel;
    float scale;
  };
  std::vector<OneShot> oneShots_;
  float applied_ = 1;
};

}  // namespace ds

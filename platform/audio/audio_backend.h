#pragma once
// Where sound goes. A front end (the desktop mixer) installs its own; the
// default is the headless model, in which a clip "plays" for its length of
// game time. Install a backend at start-up, before any sound plays.
#include <memory>

#include "platform/audio/audio_clip.h"

namespace ds {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip on a channel of its own; returns the channel (> 0), or 0
  // when it cannot play.
  virtual int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  // Still sounding: a looping channel until stopped, else for the clip's length.
  virtual bool IsPlaying(int channel) const = 0;
  virtual double Position(int channel) const = 0;  // seconds into the clip
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void StopAll() = 0;

  static AudioBackend& Current();
  // Null puts the headless model back.
  static void Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace ds

#pragma once
// The default sound backend: no device, only timing on the game clock
// (Time::Exact), so runs with a fixed step are repeatable.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace ds {

class HeadlessAudio : public AudioBackend {
 public:
  int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  double Position(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void StopAll() override;

  // What sounds now, in the order it started (for tests and playscripts).
  struct Sounding {
    int channel;
    std::string path;
    bool loop;
    float volume;
  };
  std::vector<Sounding> Playing() const;

 private:
  struct Channel {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    double start = 0;
  };
  double Elapsed(const Channel& c) const;
  bool Sounds(const Channel& c) const;
  std::map<int, Channel> channels_;
  int next_ = 1;
};

}  // namespace ds

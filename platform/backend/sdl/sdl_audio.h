#pragma once
// Sound through SDL_mixer: WAV and Ogg Vorbis clips decoded on first play
// and kept (least recently used dropped past a budget), each play on a
// mixer channel of its own; more channels are opened when all are busy, so
// a one-shot never cuts off what already plays. A play's IsPlaying follows
// the mixer: true exactly while its channel sounds that play.
//
// Without a sound device Install logs one line and leaves the headless
// model in place: sounds are silent but keep their length in game time.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace ds {

class SdlAudio : public AudioBackend {
 public:
  // Opens the default device and installs the mixer as the sound backend;
  // false (with the one log line) when there is no device.
  static bool Install();
  // The same in two halves, so the slow device probing can run on a thread
  // of its own while the window opens: OpenDevice touches nothing of the
  // engine and returns why there is no device ("" when it opened);
  // FinishInstall (on the main thread, before any sound plays) installs
  // the mixer or logs the reason.
  static std::string OpenDevice();
  static bool FinishInstall(const std::string& whyNot);
  // Puts the headless model back and closes the device.
  static void Uninstall();

  ~SdlAudio() override;
  int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  double Position(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void StopAll() override;

  int mixerChannels() const { return static_cast<int>(owner_.size()); }
  size_t decodedBytes() const { return bytes_; }
  static constexpr size_t kBudget = 96u << 20;

 private:
  SdlAudio() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  void Trim();
  int MixerChannel(int id) const;  // -1 when that play is over or unknown

  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };
  struct Playing {
    int channel = -1;
    uint64_t startMs = 0;
    float length = 0;
    bool loop = false;
  };
  std::unordered_map<std::string, Decoded> decoded_;
  std::unordered_map<int, Playing> plays_;
  std::vector<int> owner_;  // per mixer channel: the play id last started there
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
  int next_ = 1;
};

}  // namespace ds

#include "platform/audio/audio_backend.h"

#include "platform/audio/headless_audio.h"

namespace ds {
namespace {
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudio>();
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Slot(); }

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessAudio>();
}

}  // namespace ds

#include "platform/audio/audio_backend.h"

#include "platform/audio/headless_audio.h"

namespace ds {
namespace {
// Never freed: sound players held by other statics stop through it at exit.
std::unique_ptr<AudioBackend>& Slot() {
  static auto& backend = *new std::unique_ptr<AudioBackend>(std::make_unique<HeadlessAudio>());
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Slot(); }

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessAudio>();
}

}  // namespace ds

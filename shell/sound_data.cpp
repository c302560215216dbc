/*
 * Registers the clip list and turns a type into its index; a list of three gives null for Wrong.
 */
#include "shell/sound_data.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/registry.h"

namespace {
const auto reg = ds::Register<SoundData>("SoundData").Field("clips", &SoundData::clips);
}  // namespace

std::shared_ptr<ds::AudioClip> SoundData::Clip(Type t) const {
  const auto i = static_cast<size_t>(t);
  return i < clips.size() ? clips[i] : nullptr;
}

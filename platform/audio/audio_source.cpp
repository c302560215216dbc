/*
 * Drives sounds on the current backend for one component. The main clip has one channel, kept in
 * `channel_` with 0 for none, and each one-shot has its own entry in `oneShots_`. Play and
 * PlayOneShot start channels, Stop ends them all, and Update sends new volumes when the effective
 * volume has changed since `applied_` was recorded.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace ds {
namespace {
const auto reg = Register<AudioSource>("AudioSource")
                     .Field("clip", &AudioSource::clip)
                     .Field("loop", &AudioSource::loop)
                     .Field("volume", &AudioSource::volume)
                     .Field("playOnAwake", &AudioSource::playOnAwake)
                     .Field("mute", &AudioSource::mute)
                     .Method("Play", &AudioSource::Play)
                     .Method("Stop", &AudioSource::Stop);
}  // namespace

// The channels stay behind: a copy that shared them would stop the original's sounds when it is
// destroyed.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake), mute(o.mute) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::Log("AudioSource.Play: '" + (gameObject() ? name() : std::string("?")) + "' is not active");
    return;
  }
  AudioBackend& b = AudioBackend::Current();
  // The old channel must go before its number is overwritten, or nothing here could stop it any
  // more.
  if (channel_) b.Stop(channel_);
  // Recorded as sent, so the next Update does not set the same volume again.
  applied_ = Effective();
  channel_ = clip ? b.Play(clip, loop, applied_) : 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale) {
  if (!sound) {
    Debug::Log("AudioSource.PlayOneShot: no sound given");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::Log("AudioSource.PlayOneShot: '" + (gameObject() ? name() : std::string("?")) + "' is not active");
    return;
  }
  AudioBackend& b = AudioBackend::Current();
  // Forgets the one-shots that have ended, which keeps the list from growing with each sound
  // played.
  std::erase_if(oneShots_, [&b](const OneShot& s) { return !b.IsPlaying(s.channel); });
  volumeScale *= AudioMix::GainFor(sound->path);
  // The scale is stored with the channel so that Update can work out the one-shot's volume again.
  // A channel of 0 did not start and is not stored.
  if (const int ch = b.Play(sound, false, Effective() * volumeScale)) oneShots_.push_back({ch, volumeScale});
}

void AudioSource::Stop() {
  AudioBackend& b = AudioBackend::Current();
  if (channel_) b.Stop(channel_);
  channel_ = 0;
  for (const OneShot& s : oneShots_) b.Stop(s.channel);
  oneShots_.clear();
}

// `channel_` keeps its number after the clip has run out, so the backend has to be asked as well.
bool AudioSource::IsPlaying() const { return channel_ && AudioBackend::Current().IsPlaying(channel_); }

float AudioSource::time() const {
  return IsPlaying() ? static_cast<float>(AudioBackend::Current().Position(channel_)) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::Effective() const {
  if (mute) return 0.0f;
  // Without a main clip the plain volume still matters, because one-shots are scaled by it.
  return clip ? volume * AudioMix::GainFor(clip->path) : volume;
}

void AudioSource::Update() {
  const float v = Effective();
  if (v == applied_) return;
  applied_ = v;
  AudioBackend& b = AudioBackend::Current();
  if (channel_) b.SetVolume(channel_, v);
  for (const OneShot& s : oneShots_) b.SetVolume(s.channel, v * s.scale);
}

}  // namespace ds

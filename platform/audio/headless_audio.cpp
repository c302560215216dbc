/*
 * Models playing sounds as entries in a map, each with a clip and the game time it started;
 * whether one still sounds is computed from the clock when asked. Finished entries stay until the
 * next Play sweeps them out, so the queries go through Sounds and do not rely on an entry being
 * there.
 */
#include "platform/audio/headless_audio.h"

#include <cmath>

#include "platform/core/time.h"

namespace ds {
namespace {
// The same tolerance as the task clock: sixty 1/60 steps make one second.
constexpr double kEpsilon = 1e-6;
}  // namespace

double HeadlessAudio::Elapsed(const Channel& c) const { return Time::Exact() - c.start; }

bool HeadlessAudio::Sounds(const Channel& c) const {
  // The tolerance ends a clip on the frame it should: after sixty steps a 1-second clip may read
  // 0.9999999 elapsed, which still counts as over. A looping clip of length 0 never sounds.
  return c.loop ? c.clip->length > 0 : Elapsed(c) + kEpsilon < c.clip->length;
}

int HeadlessAudio::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip) return 0;
  std::erase_if(channels_, [this](const auto& kv) { return !Sounds(kv.second); });
  // Numbers count up from 1 and are not handed out again, so an old channel cannot name a newer
  // sound, and 0 stays free for failure.
  const int id = next_++;
  channels_[id] = Channel{clip, loop, volume, Time::Exact()};
  return id;
}

void HeadlessAudio::Stop(int channel) { channels_.erase(channel); }

bool HeadlessAudio::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && Sounds(it->second);
}

double HeadlessAudio::Position(int channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end() || !Sounds(it->second)) return 0;
  const double t = Elapsed(it->second);
  const double len = it->second.clip->length;
  // A looping 2-second clip that started 2.5 seconds ago stands at 0.5.
  return it->second.loop && len > 0 ? std::fmod(t, len) : t;
}

void HeadlessAudio::SetVolume(int channel, float volume) {
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.volume = volume;
}

void HeadlessAudio::StopAll() { channels_.clear(); }

std::vector<HeadlessAudio::Sounding> HeadlessAudio::Playing() const {
  std::vector<Sounding> out;
  // The map is sorted by channel number, and numbers rise with each Play, which gives the order of
  // starting.
  for (const auto& [id, c] : channels_)
    if (Sounds(c)) out.push_back({id, c.clip->path, c.loop, c.volume});
  return out;
}

}  // namespace ds

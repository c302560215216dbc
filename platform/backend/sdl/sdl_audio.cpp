/*
 * Plays clips on mixer channels and hands out play ids counted up from 1, with 0 meaning that
 * nothing started. OpenDevice must succeed before FinishInstall creates the backend, because
 * everything after it calls the mixer through M(). Play gets its samples from ChunkFor, which
 * decodes on a miss and then trims the store to its budget. `plays_` leads from an id to its
 * channel and `owner_` from a channel to its latest id; the two must agree for an id to count as
 * live, since the mixer gives a channel to a new play once the old one has ended.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/backend/sdl/content_rwops.h"
#include "platform/backend/sdl/mixer_library.h"
#include "platform/core/asset.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"

namespace ds {
namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints on stderr when there is no sound card;
// the one log line below says it better. The library is the one SDL loads.
void QuietAlsa() {
  // RTLD_NOLOAD finds the library if it is already loaded; the next line loads it otherwise. The
  // handle is not closed, so the library stays in memory with the handler set when SDL opens the
  // device.
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) lib = dlopen("libasound.so.2", RTLD_NOW);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&Silent);
}

const MixerLibrary& M() { return *MixerLibrary::Get(); }  // only used once the device is open

}  // namespace

std::string SdlAudio::OpenDevice() {
  const char* missing = nullptr;
  const MixerLibrary* mix = MixerLibrary::Get(&missing);
  if (!mix) return missing;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  mix->Init(MIX_INIT_OGG);
  // Buffers of 1024 frames at 44100 Hz add about 23 ms of delay.
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the shutdown calls, which could replace SDL's error text.
    std::string why = SDL_GetError();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // An empty string means success to FinishInstall, so a failure without a text still needs some
    // words.
    return why.empty() ? "unknown reason" : why;
  }
  return {};
}

bool SdlAudio::FinishInstall(const std::string& why) {
  if (!why.empty()) {
    Debug::Log("sound: no sound device (" + why + "); sounds are silent and keep their length in game time");
    return false;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio);
  // One slot per mixer channel; 0 marks a channel without a play, as ids start at 1.
  audio->owner_.assign(static_cast<size_t>(M().AllocateChannels(16)), 0);
  AudioBackend::Install(std::move(audio));
  return true;
}

bool SdlAudio::Install() { return FinishInstall(OpenDevice()); }

void SdlAudio::Uninstall() {
  // Another backend that has been installed meanwhile is left in place.
  if (dynamic_cast<SdlAudio*>(&AudioBackend::Current())) AudioBackend::Install(nullptr);
}

SdlAudio::~SdlAudio() {
  // Channels stop before their chunks are freed, and the chunks go while the mixer is still open.
  M().HaltChannel(-1);
  for (auto& [file, d] : decoded_) M().FreeChunk(d.chunk);
  M().CloseAudio();
  M().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Clips that resolve to the same shown file share one chunk. A failure is logged once per file but
// not remembered in `decoded_`, so the next play tries to load it again.
Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
  const std::string file = ContentReader::Shown(clip.path);
  auto it = decoded_.find(file);
  if (it == decoded_.end()) {
    std::string why;
    SDL_RWops* rw = OpenContentRWops(clip.path, why);
    Mix_Chunk* c = rw ? M().LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
      static std::set<std::string> reported;
      if (reported.insert(file).second)
        Debug::Log(clip.path + ": cannot play the sound: " + (rw ? std::string(SDL_GetError()) : why));
      return nullptr;
    }
    it = decoded_.emplace(file, Decoded{c, c->alen, 0}).first;
    bytes_ += c->alen;
  }
  // The fresh stamp equals `uses_`, which Trim skips; without it Trim could free the very chunk
  // about to be returned.
  it->second.lastUse = ++uses_;
  Mix_Chunk* chunk = it->second.chunk;
  Trim();
  return chunk;
}

// Frees the longest unused chunks that are not sounding until the total fits. With 90 MiB held, a
// new 10 MiB clip makes 100, over the budget of 96: dropping a 3 MiB chunk leaves 97, so another
// one goes. When nothing can be freed the total stays over budget until a later call.
void SdlAudio::Trim() {
  while (bytes_ > kBudget) {
    auto oldest = decoded_.end();
    for (auto it = decoded_.begin(); it != decoded_.end(); ++it) {
      bool busy = false;
      // A channel still reports its last chunk after the sound has ended, hence the Playing test
      // as well.
      for (int ch = 0; ch < static_cast<int>(owner_.size()) && !busy; ++ch)
        busy = M().Playing(ch) && M().GetChunk(ch) == it->second.chunk;
      if (!busy && it->second.lastUse != uses_ && (oldest == decoded_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    }
    if (oldest == decoded_.end()) return;  // all of it sounds now
    bytes_ -= oldest->second.bytes;
    M().FreeChunk(oldest->second.chunk);
    decoded_.erase(oldest);
  }
}

int SdlAudio::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip) return 0;
  Mix_Chunk* chunk = ChunkFor(*clip);
  if (!chunk) return 0;
  // Channel -1 takes a free one, loop count -1 repeats without end and 0 plays once; the last -1
  // sets no time limit.
  int ch = M().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  if (ch < 0) {
    // Every channel busy: open more rather than cut one off.
    const int now = M().AllocateChannels(-1);
    // Asking for -1 above just reports the count, so 16 channels become 32 here and `owner_` grows
    // to match.
    owner_.resize(static_cast<size_t>(M().AllocateChannels(now * 2)), 0);
    ch = M().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  }
  if (ch < 0) {
    Debug::Log(clip->path + ": no free sound channel: " + SDL_GetError());
    return 0;
  }
  if (static_cast<size_t>(ch) >= owner_.size()) owner_.resize(static_cast<size_t>(ch) + 1, 0);
  // Set for each play, because a channel keeps the volume of the play before it. A volume of 0.5
  // becomes 64 of 128.
  M().Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Plays that ended leave their ids behind; forget them now and then.
  if (plays_.size() > 4 * owner_.size())
    std::erase_if(plays_, [this](const auto& kv) { return MixerChannel(kv.first) < 0; });
  const int id = next_++;
  owner_[static_cast<size_t>(ch)] = id;
  plays_[id] = {ch, SDL_GetTicks64(), clip->length, loop};
  return id;
}

// If play 7 on channel 3 has ended and play 9 took the channel over, `owner_[3]` is 9, so id 7
// gives -1 and Stop(7) cannot halt play 9.
int SdlAudio::MixerChannel(int id) const {
  auto it = plays_.find(id);
  if (it == plays_.end()) return -1;
  const int ch = it->second.channel;
  if (ch < 0 || static_cast<size_t>(ch) >= owner_.size() || owner_[static_cast<size_t>(ch)] != id) return -1;
  return M().Playing(ch) ? ch : -1;
}

void SdlAudio::Stop(int id) {
  const int ch = MixerChannel(id);
  if (ch >= 0) M().HaltChannel(ch);
  plays_.erase(id);
}

bool SdlAudio::IsPlaying(int id) const { return MixerChannel(id) >= 0; }

// Measured by the clock since the start, not by the mixer. Five seconds into a 2 s clip, a loop
// gives 1. A length of 0 or less returns the plain elapsed time, which also keeps fmod from
// dividing by zero.
double SdlAudio::Position(int id) const {
  if (MixerChannel(id) < 0) return 0;
  const Playing& p = plays_.at(id);
  const double t = static_cast<double>(SDL_GetTicks64() - p.startMs) / 1000.0;
  if (p.length <= 0) return t;
  return p.loop ? std::fmod(t, p.length) : std::min<double>(t, p.length);
}

void SdlAudio::SetVolume(int id, float volume) {
  const int ch = MixerChannel(id);
  if (ch >= 0) M().Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::StopAll() {
  M().HaltChannel(-1);
  // `owner_` may keep its old ids: MixerChannel looks in `plays_` first and finds them gone.
  plays_.clear();
}

}  // namespace ds

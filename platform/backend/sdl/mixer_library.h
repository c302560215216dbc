#pragma once
// SDL_mixer, loaded when sound is first opened rather than at start-up: it
// brings a dozen decoder and sound-server libraries with it, which headless
// runs (tests, playscripts) never need.
#include <SDL_mixer.h>

namespace ds {

struct MixerLibrary {
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_GetChunk) GetChunk = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;

  // Loads it once; null (with `why`) when the library is not installed.
  static const MixerLibrary* Get(const char** why = nullptr);
};

}  // namespace ds

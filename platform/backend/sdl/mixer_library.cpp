#include "platform/backend/sdl/mixer_library.h"

#include <dlfcn.h>

namespace ds {
namespace {

template <class F>
bool Resolve(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(const char** why) {
  static const char* error = nullptr;
  static const MixerLibrary* loaded = [] () -> const MixerLibrary* {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      error = "SDL_mixer is not installed (libsdl2-mixer-2.0-0)";
      return nullptr;
    }
    static MixerLibrary m;
    const bool ok = Resolve(lib, "Mix_Init", m.Init) && Resolve(lib, "Mix_Quit", m.Quit) &&
                    Resolve(lib, "Mix_OpenAudio", m.OpenAudio) && Resolve(lib, "Mix_CloseAudio", m.CloseAudio) &&
                    Resolve(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
                    Resolve(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && Resolve(lib, "Mix_FreeChunk", m.FreeChunk) &&
                    Resolve(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
                    Resolve(lib, "Mix_HaltChannel", m.HaltChannel) && Resolve(lib, "Mix_Playing", m.Playing) &&
                    Resolve(lib, "Mix_GetChunk", m.GetChunk) && Resolve(lib, "Mix_Volume", m.Volume);
    if (!ok) {
      error = "SDL_mixer is too old (a function is missing)";
      return nullptr;
    }
    return &m;  // the library stays loaded for the run
  }();
  if (why) *why = error;
  return loaded;
}

}  // namespace ds

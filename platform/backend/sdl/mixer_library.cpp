/*
 * Loads SDL_mixer at run time and fills a table of its functions, so callers need no link to the
 * library. The first Get does the work; later calls return the same table, or the same null and
 * reason.
 */
#include "platform/backend/sdl/mixer_library.h"

#include "platform/core/shared_library.h"

namespace ds {
namespace {

constexpr const char* kFile = LibraryFile("libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so");

}  // namespace

const MixerLibrary* MixerLibrary::Get(const char** why) {
  static const char* error = nullptr;
  static const MixerLibrary* loaded = [] () -> const MixerLibrary* {
    void* lib = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      error = "SDL_mixer is not installed (libsdl2-mixer-2.0-0)";
      return nullptr;
    }
    static MixerLibrary m;
    // The chain stops at the first symbol that is not found; a half filled table is not handed
    // out.
    const bool ok = ResolveSymbol(lib, "Mix_Init", m.Init) && ResolveSymbol(lib, "Mix_Quit", m.Quit) &&
                    ResolveSymbol(lib, "Mix_OpenAudio", m.OpenAudio) && ResolveSymbol(lib, "Mix_CloseAudio", m.CloseAudio) &&
                    ResolveSymbol(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
                    ResolveSymbol(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && ResolveSymbol(lib, "Mix_FreeChunk", m.FreeChunk) &&
                    ResolveSymbol(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
                    ResolveSymbol(lib, "Mix_HaltChannel", m.HaltChannel) && ResolveSymbol(lib, "Mix_Playing", m.Playing) &&
                    ResolveSymbol(lib, "Mix_GetChunk", m.GetChunk) && ResolveSymbol(lib, "Mix_Volume", m.Volume);
    if (!ok) {
      error = "SDL_mixer is too old (a function is missing)";
      return nullptr;
    }
    return &m;  // the library stays loaded for the run
  }();
  // After a successful load error is still null, so why is then set to null too.
  if (why) *why = error;
  return loaded;
}

}  // namespace ds

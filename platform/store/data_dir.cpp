/*
 * Decides which folder the app's data lives in and remembers it in one static string. Set fixes it
 * directly, Get works it out on first use without moving anything, and UseDefault also brings over
 * the files of the earlier folder. SDL is opened only when PlatformFolder is called.
 */
#include "platform/store/data_dir.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/shared_library.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder_move.h"

namespace ds {
namespace {

std::string& Dir() {
  static std::string dir;
  return dir;
}

constexpr const char* kSdlLibrary = LibraryFile("libSDL2-2.0.so.0", "libSDL2.so");

}  // namespace

// The empty string is kept to mean "not set yet" in Get, so an empty argument becomes the current
// folder.
void DataDir::Set(const std::string& dir) { Dir() = dir.empty() ? "." : dir; }

const std::string& DataDir::Get() {
  std::string& d = Dir();
  if (d.empty()) {
    d = PlatformFolder();
    if (d.empty()) d = EarlierFolder();
  }
  return d;
}

bool DataDir::Prepare(std::string& why) { return AtomicFile::MakeFolder(Get(), why); }

std::string DataDir::PlatformFolder() {
  using PrefPath = char* (*)(const char*, const char*);
  using Free = void (*)(void*);
  // Where the app links SDL this finds it loaded; else it is opened and kept.
  void* lib = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  PrefPath prefPath = nullptr;
  Free sdlFree = nullptr;
  if (!lib || !ResolveSymbol(lib, "SDL_GetPrefPath", prefPath) || !ResolveSymbol(lib, "SDL_free", sdlFree))
    return "";
  // No organisation: on Linux this is the folder earlier builds used.
  char* pref = prefPath("", "dailysteps");
  if (!pref) return "";
  // Copied before sdlFree releases SDL's buffer.
  std::string dir = pref;
  sdlFree(pref);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

std::string DataDir::EarlierFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) return std::string(xdg) + "/dailysteps";
  if (home && *home) return std::string(home) + "/.local/share/dailysteps";
  return "dailysteps-data";
}

void DataDir::UseDefault() {
  std::string platform = PlatformFolder();
  const std::string earlier = EarlierFolder();
  if (platform.empty()) {
    Debug::Log("DataDir: SDL gives no per-user folder; using " + earlier);
    Set(earlier);
    return;
  }
  Set(platform);
  // The new folder is already in use at this point, whatever the move reports; files that could
  // not be moved stay in the earlier one.
  DataFolderMove::Run(earlier, platform).Log();
}

}  // namespace ds

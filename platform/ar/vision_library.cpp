#include "platform/ar/vision_library.h"

#include <dlfcn.h>

#include "platform/core/shared_library.h"

namespace ds {
namespace {

VisionLibrary* linked = nullptr;

// Beside the file that holds the engine (the executable, or the app
// library); on Android by name, which the package's library folder holds.
std::string ModuleFile() {
  constexpr const char* kName = "libdailysteps-vision.so";
#ifdef __ANDROID__
  return kName;
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFile), &info) == 0 || !info.dli_fname) return kName;
  const std::string self = info.dli_fname;
  const auto slash = self.rfind('/');
  return slash == std::string::npos ? kName : self.substr(0, slash + 1) + kName;
#endif
}

}  // namespace

void VisionLibrary::Link(VisionLibrary* library) { linked = library; }

VisionLibrary* VisionLibrary::Get(std::string* why) {
  static std::string error;
  static VisionLibrary* loaded = []() -> VisionLibrary* {
    if (linked) return linked;
    const std::string file = ModuleFile();
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      error = "the page recognition cannot be loaded (" + std::string(e ? e : file) + ")";
      return nullptr;
    }
    VisionLibrary* (*entry)() = nullptr;
    if (!ResolveSymbol(lib, "ds_vision_library", entry) || !entry()) {
      error = file + " is not this version's page recognition";
      return nullptr;
    }
    return entry();  // stays loaded for the run
  }();
  if (why) *why = error;
  return loaded;
}

}  // namespace ds

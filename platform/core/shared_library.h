#pragma once
// Functions of a library opened at run time (dlopen), looked up by name.
#include <dlfcn.h>

namespace ds {

// The file name of a library the app opens at run time: the desktop's
// versioned one, or the unversioned one an Android package carries.
constexpr const char* LibraryFile([[maybe_unused]] const char* desktop, [[maybe_unused]] const char* android) {
#ifdef __ANDROID__
  return android;
#else
  return desktop;
#endif
}

// Sets `out` to the function `name` of `lib`; false when it has none.
template <class F>
bool ResolveSymbol(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

}  // namespace ds

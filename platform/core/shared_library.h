#pragma once
// Functions of a library opened at run time (dlopen), looked up by name.
#include <dlfcn.h>

namespace ds {

// Sets `out` to the function `name` of `lib`; false when it has none.
template <class F>
bool ResolveSymbol(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

}  // namespace ds

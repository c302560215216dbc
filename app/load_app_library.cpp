// Loads the app library as SDL's Android activity does and calls its SDL_main
// with "app_process" (the activity's argv[0]) and the given arguments.
#include <dlfcn.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: load-app-library LIBRARY [ARGUMENTS...]\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "load-app-library: %s\n", dlerror());
    return 2;
  }
  using Entry = int (*)(int, char**);
  auto entry = reinterpret_cast<Entry>(dlsym(lib, "SDL_main"));
  if (!entry) {
    std::fprintf(stderr, "load-app-library: %s has no SDL_main\n", argv[1]);
    return 2;
  }
  char appProcess[] = "app_process";
  std::vector<char*> args{appProcess};
  args.insert(args.end(), argv + 2, argv + argc);
  args.push_back(nullptr);
  return entry(static_cast<int>(args.size()) - 1, args.data());
}

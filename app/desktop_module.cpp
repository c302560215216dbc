/*
 * Loads the window front end from a shared library beside the executable the first time one of the
 * two entry points is called, then forwards the call to it. Options and strings cross the C
 * interface as pointers to the caller's objects, so both sides need the same layout for them. A
 * failed load is kept as text, which the window run prints before returning 2 and the screenshot
 * hands back through its error argument.
 */
#include "app/desktop_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>

namespace app {
namespace {

using RunFn = int (*)(const Options*);
using ShotFn = bool (*)(const std::string*, std::string*);

struct Module {
  RunFn run = nullptr;
  ShotFn screenshot = nullptr;
  std::string error;
};

std::string ExecutableDir() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const Module& Desktop() {
  // The static runs the load once, so a failure is remembered too and later calls don't try again.
  static const Module m = [] {
    Module out;
    const std::string file = ExecutableDir() + "/" DS_DESKTOP_MODULE;
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      out.error = "the window front end cannot be loaded (" + std::string(why ? why : file) + ")";
      return out;
    }
    out.run = reinterpret_cast<RunFn>(dlsym(lib, "ds_desktop_run"));
    out.screenshot = reinterpret_cast<ShotFn>(dlsym(lib, "ds_desktop_screenshot"));
    if (!out.run || !out.screenshot) out.error = file + " is not this version's window front end";
    return out;  // stays loaded for the run
  }();
  return m;
}

}  // namespace

int RunDesktopFromModule(const Options& o) {
  const Module& m = Desktop();
  if (!m.error.empty()) {
    std::cerr << "dailysteps: " << m.error << "\n";
    return 2;
  }
  return m.run(&o);
}

bool HeadlessScreenshotFromModule(const std::string& file, std::string& error) {
  const Module& m = Desktop();
  if (!m.error.empty()) {
    error = m.error;
    return false;
  }
  return m.screenshot(&file, &error);
}

}  // namespace app

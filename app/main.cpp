/*
 * Turns the command line into one mode of the program and returns that mode's exit code. The order
 * of the tests is the priority: help and version win over the content tools, those over a headless
 * run, and the window is what remains.
 */
#include <iostream>

#include "app/app_setup.h"
#ifdef DS_HAVE_SDL
#include "app/desktop_module.h"
#endif
#include "app/content_pack.h"
#include "app/options.h"
#include "platform/content/content_check.h"
#ifdef DS_APP_LIBRARY
// The app as a library: SDL's activity calls SDL_main, which this turns main into.
#include <SDL_main.h>
#endif

int main(int argc, char** argv) {
  std::string error;
  auto opts = app::ParseOptions(argc, argv, error);
  if (!opts) {
    std::cerr << "dailysteps: " << error << "\n" << app::UsageText();
    return 2;
  }
  if (opts->help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (opts->version) {
    std::cout << "dailysteps " << DS_VERSION << "\n";
    return 0;
  }
  // The content tools run without Setup, so the folder is worked out here and passed in.
  if (!opts->packContent.empty()) return app::PackContent(app::ContentDir(*opts), opts->packContent, std::cout);
  if (opts->checkContent) return ds::PrintContentCheck(app::ContentDir(*opts), std::cout);
  if (!opts->checkRecords.empty()) return app::CheckRecords(*opts);
  if (opts->headless) return app::RunHeadless(*opts);
#ifdef DS_HAVE_SDL
  return app::RunDesktopFromModule(*opts);
#else
  std::cerr << "dailysteps: this build has no window front end; run it with --headless --script FILE\n";
  return 2;
#endif
}

// The app library links the window front end in: no module to load.
#include "app/desktop.h"
#include "app/desktop_module.h"

namespace app {

int RunDesktopFromModule(const Options& o) { return RunDesktop(o); }

bool HeadlessScreenshotFromModule(const std::string& file, std::string& error) {
  return HeadlessScreenshot(file, error);
}

}  // namespace app

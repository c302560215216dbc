// What dailysteps-desktop.so offers the executable (see desktop_module.h).
#include "app/desktop.h"

extern "C" {
int ds_desktop_run(const app::Options* o) { return app::RunDesktop(*o); }
bool ds_desktop_screenshot(const std::string* file, std::string* error) {
  return app::HeadlessScreenshot(*file, *error);
}
}

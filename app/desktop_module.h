#pragma once
// The window front end (SDL, fonts, pictures and all they bring) lives in
// dailysteps-desktop.so beside the executable and is loaded only when a
// window opens or a headless screenshot is drawn, so a headless start maps
// none of it. The app library (DS_APP_LIBRARY) links it in instead, and
// these call it directly (desktop_linked.cpp).
#include <string>

#include "app/options.h"

namespace app {

int RunDesktopFromModule(const Options& o);
bool HeadlessScreenshotFromModule(const std::string& file, std::string& error);

}  // namespace app

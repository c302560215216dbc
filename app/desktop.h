#pragma once
// The desktop front end: the window run of the app, and the off-screen
// screenshot the headless run uses.
#include <string>

#include "app/options.h"

namespace ds {
class DesktopWindow;
}

namespace app {

// Opens the window and runs frames until it is closed (or Escape on the
// menu). With no display it prints one line naming --headless and returns 2.
// DAILYSTEPS_WINDOW_SCRIPT=FILE runs a playscript in the real window
// instead of waiting for a person (CI under Xvfb).
int RunDesktop(const Options& o);
// `screenshot FILE.png` of a headless run: the frame drawn by the software
// renderer, with no display. Labels that do not fit their rect are logged.
bool HeadlessScreenshot(const std::string& file, std::string& error);

// The window's side of one frame, around World::Step: events before it;
// Escape on the menu, text input and drawing after it. Both return false
// once the window is to close, saying why.
bool BeforeStep(ds::DesktopWindow& window, std::string& why);
bool AfterStep(ds::DesktopWindow& window, std::string& why);
// A playscript driving the open window (its frames drawn and shown);
// returns the exit code.
int RunWindowScript(const std::string& file, const std::string& shotsDir, ds::DesktopWindow& window);

}  // namespace app

#pragma once
// Start-up shared by the window and the headless runs: log, data folder,
// content, first scene.
#include <string>

#include "app/options.h"

namespace app {

// The content folder: --content, else DAILYSTEPS_CONTENT, else the one
// beside the sources this was built from.
std::string ContentDir(const Options& o);
// Log file, data folder, content and the server setting; false (with a line
// on stderr) when the content cannot be used at all.
bool Setup(const Options& o);
// The book's camera: --camera, else camera 0 on the desktop; one line and
// the simulated camera when it cannot be opened.
void OpenBookCamera(const Options& o);
// Loads --scene or scene index 0 at once.
bool LoadFirstScene(const Options& o);
// `--headless --script FILE`: returns the process exit code.
int RunHeadless(const Options& o);

}  // namespace app

#pragma once
// Start-up shared by the window and the headless runs: log, data folder,
// content, first scene.
#include <string>

#include "app/options.h"
#include "platform/backend/headless/playscript.h"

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
// Reads and parses a playscript: 0, else the exit code (2 unreadable, 1 a
// bad line), with lines on stderr.
int LoadScript(const std::string& file, ds::Playscript& script);
// `--headless --script FILE`: returns the process exit code.
int RunHeadless(const Options& o);
// `--script FILE --check-records RECORDS`: the script's expect-record and
// expect-records lines against the stored lines in RECORDS (what
// `dailysteps-server records` printed); 0 when all held, 1 if not, 2 when a
// file cannot be read.
int CheckRecords(const Options& o);

}  // namespace app

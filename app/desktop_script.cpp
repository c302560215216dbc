/*
 * Plays a playscript in an already open window. The script is parsed and checked as a whole first,
 * then handed to the runner one command at a time, while the runner's frame hook draws the window
 * and pumps its events. The hook and the command loop share `open` and `why`, which is how a
 * closed window ends the script.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app_setup.h"
#include "app/desktop.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/sdl/desktop_window.h"
#include "platform/content/scene_dump.h"

namespace app {

int RunWindowScript(const std::string& file, const std::string& shotsDir, ds::DesktopWindow& window) {
  ds::Playscript script;
  if (const int rc = LoadScript(file, script); rc != 0) return rc;
  const std::vector<std::string> bad = ds::Runner::Check(script);
  for (const auto& e : bad) std::cout << e << "\n";
  if (!bad.empty()) {
    std::cout << "window playscript failed: " << file << "\n";
    return 1;
  }

  bool open = true;
  std::string why;
  ds::RunnerHooks hooks;
  hooks.screenshot = [&window](const std::string& f, std::string& error) { return window.Screenshot(f, error); };
  hooks.dump = [](const std::string& f, std::string& error) { return ds::SceneDump::Write(f, error); };
  // Each scripted frame is a real one: the window's events first, then drawn and shown.
  hooks.afterFrame = [&] {
    // AfterStep finishes the frame just stepped, and BeforeStep then pumps events for the next
    // one.
    if (open && !AfterStep(window, why)) open = false;
    if (open && !BeforeStep(window, why)) open = false;
  };
  ds::Runner runner(std::cout, hooks);
  runner.shotsDir = shotsDir;
  int failed = 0;
  // Running single commands lets `open` be looked at between them.
  for (const ds::ScriptCommand& c : script.commands) {
    if (!open) break;
    ds::Playscript one{script.file, {c}};
    failed |= runner.Run(one);
  }
  if (!open) std::cout << "window closed (" << why << ")\n";
  std::cout << (failed == 0 ? "window playscript passed: " : "window playscript failed: ") << file << "\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace app

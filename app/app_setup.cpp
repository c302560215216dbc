#include "app/app_setup.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/ar/book_tracking.h"
#include "platform/backend/headless/runner.h"
#include "platform/content/content.h"
#include "platform/content/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "shell/server_config.h"
#ifdef DS_HAVE_SDL
#include "app/desktop.h"
#endif

#ifndef DS_DEFAULT_CONTENT
#define DS_DEFAULT_CONTENT "content"
#endif

namespace app {

std::string ContentDir(const Options& o) {
  if (!o.contentDir.empty()) return o.contentDir;
  if (const char* env = std::getenv("DAILYSTEPS_CONTENT"); env && *env) return env;
  return DS_DEFAULT_CONTENT;
}

bool Setup(const Options& o) {
  if (!o.logFile.empty() && !ds::Debug::OpenFile(o.logFile))
    std::cerr << "dailysteps: cannot write the log file " << o.logFile << "\n";
  if (!o.dataDir.empty()) ds::DataDir::Set(o.dataDir);
  ds::Settings::Open(ds::DataDir::Get());
  shell::ServerConfig::SetBaseUrl(o.server);  // empty: DAILYSTEPS_SERVER, then the default
  if (!ds::Content::Install(ContentDir(o))) {
    std::cerr << "dailysteps: no usable content in " << ContentDir(o) << " (see the log)\n";
    return false;
  }
  OpenBookCamera(o);
  return true;
}

void OpenBookCamera(const Options& o) {
  ds::BookTracking& book = ds::BookTracking::Get();
  book.cacheDir = ds::DataDir::Get() + "/page-features";
  // Headless runs use the simulated camera unless told otherwise, and play a
  // given one frame by frame with game time (the same run every time).
  const std::string spec = !o.camera.empty() ? o.camera : (o.headless ? "" : "0");
  std::string error;
  if (!spec.empty() && book.OpenCamera(spec, !o.headless, error)) {
    ds::Debug::Log("book camera: " + book.cameraName());
  } else if (!spec.empty()) {
    std::cerr << "dailysteps: " << error << "; the picture book uses the simulated camera"
              << (o.headless ? " (`page N on|off`)" : " (keys 1-9 show and hide pages)") << "\n";
  }
  book.pageKeys = !o.headless && book.simulated();
}

bool LoadFirstScene(const Options& o) {
  const auto& scenes = ds::SceneManager::SceneList();
  const std::string first = !o.scene.empty() ? o.scene : (scenes.empty() ? "" : scenes.front());
  if (first.empty() || !ds::SceneManager::LoadNow(first)) {
    std::cerr << "dailysteps: cannot load the scene '" << first << "'\n";
    return false;
  }
  return true;
}

int RunHeadless(const Options& o) {
  std::ifstream in(o.script, std::ios::binary);
  if (!in) {
    std::cerr << "dailysteps: cannot read the script " << o.script << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const ds::Playscript script = ds::Playscript::Parse(o.script, text.str(), errors);
  for (const auto& e : errors) std::cerr << e << "\n";
  if (!errors.empty()) return 1;

  ds::Screen::SetSize(o.sizeGiven ? o.width : 1920, o.sizeGiven ? o.height : 1080);
  if (!Setup(o) || !LoadFirstScene(o)) return 2;
  ds::Runner runner(std::cout);
  ds::RunnerHooks& hooks = runner.hooks();
  hooks.dump = [](const std::string& file, std::string& error) { return ds::SceneDump::Write(file, error); };
  hooks.waitingOnOutside = [] { return ds::Http::InFlight() > 0; };
#ifdef DS_HAVE_SDL
  hooks.screenshot = HeadlessScreenshot;
#endif
  const int rc = runner.Run(script);
  // As on the desktop: objects go while what they use is still there, not in
  // static destruction after main, where a fault would change the exit code.
  ds::World::Get().Reset();
  ds::BookTracking::Get().CloseCamera();
  std::cout << (rc == 0 ? "playscript passed: " : "playscript failed: ") << o.script << "\n";
  return rc;
}

}  // namespace app

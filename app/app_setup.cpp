#include "app/app_setup.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/ar/book_tracking.h"
#include "platform/backend/headless/record_expectations.h"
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
#include "app/desktop_module.h"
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
  // Every launch deals differently; the seed is logged so a run can be
  // replayed with a playscript's `seed N`, which reseeds.
  ds::Debug::Log("Random: seed " + std::to_string(ds::Random::SeedFromSystem()));
  if (!o.dataDir.empty()) ds::DataDir::Set(o.dataDir);
  else ds::DataDir::UseDefault();
  if (std::string why; !ds::DataDir::Prepare(why)) ds::Debug::Log("DataDir: " + why);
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
  const std::string camera = !o.camera.empty() ? o.camera : (o.headless ? "" : "0");
  book.pageKeys = !o.headless;  // they work while the simulated camera is in use
  if (camera.empty()) return;
  // Opened when the book first opens: the recognition library is loaded
  // then, not at start. One try per run, as a camera asked for at start had.
  const bool headless = o.headless;
  book.cameraWanted = [camera, headless] {
    // Clearing the callback frees what it holds: copies first.
    const std::string asked = camera;
    const bool inWindow = !headless;
    ds::BookTracking& b = ds::BookTracking::Get();
    b.cameraWanted = nullptr;
    std::string error;
    if (b.OpenCamera(asked, inWindow, error)) {
      ds::Debug::Log("book camera: " + b.cameraName());
    } else {
      std::cerr << "dailysteps: " << error << "; the picture book uses the simulated camera"
                << (inWindow ? " (keys 1-9 show and hide pages)" : " (`page N on|off`)") << "\n";
    }
  };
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

int LoadScript(const std::string& file, ds::Playscript& script) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "dailysteps: cannot read the script " << file << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  script = ds::Playscript::Parse(file, text.str(), errors);
  for (const auto& e : errors) std::cerr << e << "\n";
  return errors.empty() ? 0 : 1;
}

int RunHeadless(const Options& o) {
  ds::Playscript script;
  if (const int rc = LoadScript(o.script, script); rc != 0) return rc;
  // A bad line (`wait 1e12`, a typo) is reported before anything runs.
  const std::vector<std::string> bad = ds::Runner::Check(script);
  for (const auto& e : bad) std::cout << e << "\n";
  if (!bad.empty()) {
    std::cout << "playscript failed: " << o.script << "\n";
    return 1;
  }

  ds::Screen::SetSize(o.sizeGiven ? o.width : 1920, o.sizeGiven ? o.height : 1080);
  if (!Setup(o) || !LoadFirstScene(o)) return 2;
  ds::Runner runner(std::cout);
  runner.shotsDir = o.shotsDir;
  ds::RunnerHooks& hooks = runner.hooks();
  hooks.dump = [](const std::string& file, std::string& error) { return ds::SceneDump::Write(file, error); };
  hooks.waitingOnOutside = [] { return ds::Http::InFlight() > 0; };
  hooks.waitOutside = [](double seconds) { ds::Http::Wait(seconds); };
#ifdef DS_HAVE_SDL
  hooks.screenshot = HeadlessScreenshotFromModule;
#endif
  const int rc = runner.Run(script);
  // A record posted just before the end reaches the server before the app
  // goes, so what a wrapper then reads from the server is complete.
  if (!runner.FinishOutsideWork(40)) std::cout << "requests still under way at the end of " << o.script << "\n";
  // As on the desktop: objects go while what they use is still there, not in
  // static destruction after main, where a fault would change the exit code.
  ds::World::Get().Reset();
  ds::BookTracking::Get().CloseCamera();
  std::cout << (rc == 0 ? "playscript passed: " : "playscript failed: ") << o.script << "\n";
  return rc;
}

int CheckRecords(const Options& o) {
  ds::Playscript script;
  if (LoadScript(o.script, script) != 0) return 2;
  std::ifstream in(o.checkRecords, std::ios::binary);
  if (!in) {
    std::cerr << "dailysteps: cannot read the records " << o.checkRecords << "\n";
    return 2;
  }
  std::vector<std::string> stored;
  for (std::string line; std::getline(in, line);) stored.push_back(line);
  const int rc = ds::CheckStoredRecords(script, stored, std::cout);
  std::cout << (rc == 0 ? "stored records as expected: " : "stored records not as expected: ") << o.script << "\n";
  return rc;
}

}  // namespace app

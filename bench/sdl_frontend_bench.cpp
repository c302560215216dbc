// The desktop front end's four figures:
//  - drawing the widget fixture at 1920x1080 with the software renderer
//    (median per frame; aim: at most 8 ms);
//  - process start to the first drawn frame of the first scene in a window
//    (aim: at most 250 ms; needs a display, e.g. under xvfb-run);
//  - headless (no drawing): process start to the first frame of the first
//    scene, and the peak resident memory of that run (aims: 45 ms, 20 MB);
//  - headless start to the first frame of the menu with the real content,
//    against an empty program linked with SDL2 and libcurl, run in turn
//    (aims: at most 1.0x its time, peak memory at most 15 MiB).
// The process figures start the real dailysteps and time it from the spawn.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/painter.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/ui/screen.h"

extern char** environ;

namespace {

const std::string kFixture = std::string(DS_SOURCE_DIR) + "/tests/fixtures/sdl";

void DrawWidgets(benchmark::State& state) {
  ds::Debug::SetStderr(false);
  ds::World::Get().Reset();
  ds::Screen::SetSize(1920, 1080);
  if (!ds::Content::Install(kFixture) || !ds::SceneManager::LoadNow("Widgets")) {
    state.SkipWithError("cannot load the widget fixture");
    return;
  }
  ds::World::Get().Step(1.0 / 60);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    ds::Painter painter(renderer);
    painter.Draw();  // the first frame renders the labels and loads the pictures
    for (auto _ : state) {
      painter.Draw();
      SDL_RenderPresent(renderer);
    }
    state.counters["drawn"] = painter.stats().drawn;
    state.counters["new_texts"] = static_cast<double>(painter.stats().textRenders);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  ds::World::Get().Reset();
}
BENCHMARK(DrawWidgets)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly(true);

struct ChildRun {
  double ms = -1;      // spawn to the marker line (or to exit without one)
  int status = -1;
};

// Starts the app, reads its output until a line holds `marker`, then waits.
ChildRun Run(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& marker) {
  ChildRun r;
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return r;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (r.ms < 0 && text.find(marker) != std::string::npos)
      r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  waitpid(pid, &r.status, 0);
  if (r.ms < 0) r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (text.find(marker) == std::string::npos) r.status = -1;
  return r;
}

void WindowStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run this benchmark under xvfb-run");
    return;
  }
  const std::string data = "/tmp/ds-bench-data-" + std::to_string(getpid());
  for (auto _ : state) {
    const ChildRun r = Run({DS_APP, "--content", kFixture, "--scene", "Widgets", "--data-dir", data},
                           {"DAILYSTEPS_EXIT_AFTER_FIRST_FRAME=1"}, "first frame drawn");
    if (r.status != 0) {
      state.SkipWithError("the app did not draw a first frame");
      return;
    }
    state.SetIterationTime(r.ms / 1000);
  }
}
BENCHMARK(WindowStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true);

void HeadlessStartToFirstFrame(benchmark::State& state) {
  const std::string script = "/tmp/ds-bench-one-frame-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "frames 1\n";
  const std::string data = "/tmp/ds-bench-data-" + std::to_string(getpid());
  const std::vector<std::string> app = {DS_APP,    "--headless", "--script", script,  "--content",
                                        kFixture,  "--scene",    "Widgets",  "--data-dir", data};
  for (auto _ : state) {
    const ChildRun r = Run(app, {}, "playscript passed");
    if (r.status != 0) {
      state.SkipWithError("the headless run failed");
      return;
    }
    state.SetIterationTime(r.ms / 1000);
  }
  // Peak memory as /usr/bin/time -v reports it: a parent's own pages would
  // count for a child started straight from this (large) process.
  const std::string peakFile = script + ".rss";
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
  timed.insert(timed.end(), app.begin(), app.end());
  if (access("/usr/bin/time", X_OK) == 0 && Run(timed, {}, "playscript passed").status == 0) {
    long kb = 0;
    std::ifstream(peakFile) >> kb;
    state.counters["peak_rss_MB"] = static_cast<double>(kb) / 1024.0;
  }
  std::remove(peakFile.c_str());
  std::remove(script.c_str());
}
BENCHMARK(HeadlessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true);

#ifdef DS_FLOOR_SDL_CURL
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

long PeakKb(const std::vector<std::string>& cmd, const std::string& marker) {
  const std::string file = "/tmp/ds-bench-peak-" + std::to_string(getpid());
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", file};
  timed.insert(timed.end(), cmd.begin(), cmd.end());
  long kb = 0;
  if (access("/usr/bin/time", X_OK) == 0 && Run(timed, {}, marker).status == 0) std::ifstream(file) >> kb;
  std::remove(file.c_str());
  return kb;
}

void HeadlessMenuAgainstFloor(benchmark::State& state) {
  const std::string script = "/tmp/ds-bench-menu-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "frames 1\nexpect-scene Main\n";
  const std::string data = "/tmp/ds-bench-data-" + std::to_string(getpid());
  const std::vector<std::string> app = {DS_APP, "--headless", "--script", script, "--scene", "Main", "--data-dir", data};
  const std::vector<std::string> floor = {DS_FLOOR_SDL_CURL};
  std::vector<double> ratios, appMs, floorMs;
  for (auto _ : state) {
    // In turn, so a drift of the machine's speed meets both.
    const ChildRun a = Run(app, {}, "playscript passed");
    const ChildRun b = Run(floor, {}, "");
    if (a.status != 0 || b.status != 0) {
      state.SkipWithError("the headless run or the floor failed");
      return;
    }
    appMs.push_back(a.ms);
    floorMs.push_back(b.ms);
    ratios.push_back(a.ms / b.ms);
    state.SetIterationTime(a.ms / 1000);
  }
  state.counters["menu_ms"] = Median(appMs);
  state.counters["floor_ms"] = Median(floorMs);
  state.counters["ratio"] = Median(ratios);  // aim: at most 1.0
  state.counters["peak_MiB"] = static_cast<double>(PeakKb(app, "playscript passed")) / 1024.0;  // aim: 15
  state.counters["floor_peak_MiB"] = static_cast<double>(PeakKb(floor, "")) / 1024.0;
  std::remove(script.c_str());
}
BENCHMARK(HeadlessMenuAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
#endif

}  // namespace

BENCHMARK_MAIN();

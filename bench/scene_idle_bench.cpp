// Every screen a child meets (tests/support/screens.h), left alone to
// settle, then one idle frame per iteration without drawing: heap
// allocations per frame (target 0) and the frame's logic time (target at
// most 0.5 ms; the worst frame too). Scenes added to the index join by
// themselves with their first screen; kScreens adds later screens of a
// scene, reached by a few playscript lines.
// The counting allocator pairs malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/screens.h"

namespace {
std::atomic<long> g_allocs{0};
}

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Short of the splash's 5 s, so the splash is still up while it is measured.
constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 180;

using screens::Frames;
using screens::Fresh;
using screens::kFrame;
using screens::kScreens;
using screens::Reach;
using screens::Screen;

void BM_IdleFrame(benchmark::State& state, const std::string& scene, const std::string& script) {
  std::string dataDir;
  if (!Fresh(dataDir) || !Reach(scene)) {
    state.SkipWithError("the scene cannot be loaded");
    return;
  }
  Frames(kSettleFrames);
  if (std::string printed; !screens::RunScript(script, printed)) {
    state.SkipWithError(("the screen cannot be reached: " + printed).c_str());
    return;
  }
  if (ds::SceneManager::ActiveSceneName() != scene) {
    state.SkipWithError("the scene did not stay while settling");
    return;
  }
  const long before = g_allocs.load();
  long frames = 0;
  double worst = 0, total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ds::World::Get().Step(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
    ++frames;
  }
  const long allocs = g_allocs.load() - before;
  if (ds::SceneManager::ActiveSceneName() != scene) state.SkipWithError("the scene changed while measured");
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["logic_us"] = 1000 * total / static_cast<double>(frames);
  state.counters["worst_us"] = 1000 * worst;
  ds::World::Get().Reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

// Building a scene from its file, cold (fresh caches: every template, record
// and picture header read anew), as the first visit of a run does.
void BM_LoadScene(benchmark::State& state, const std::string& scene) {
  std::string dataDir;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Fresh(dataDir)) {
      state.SkipWithError("no content");
      return;
    }
    state.ResumeTiming();
    if (!ds::SceneManager::LoadNow(scene)) state.SkipWithError("the scene cannot be loaded");
    state.PauseTiming();
    ds::World::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  if (!Fresh(dataDir)) return 2;
  std::filesystem::remove_all(dataDir);
  const auto add = [](const std::string& name, const std::string& scene, const std::string& script) {
    benchmark::RegisterBenchmark(("IdleFrame/" + name).c_str(), BM_IdleFrame, scene, script)
        ->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMillisecond);
  };
  for (const std::string& scene : ds::SceneManager::SceneList()) {
    add(scene, scene, "");
    benchmark::RegisterBenchmark(("LoadScene/" + scene).c_str(), BM_LoadScene, scene)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    for (const Screen& s : kScreens)
      if (scene == s.scene) add(scene + "/" + s.name, scene, s.script);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ds::World::Get().Reset();
  return 0;
}

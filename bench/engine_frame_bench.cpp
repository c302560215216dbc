// A 2,000-object UI scene built from JSON (buttons, labels, images, a grid of
// 200 cells, 20 running tasks, 5 animators): the cost of one steady frame
// without drawing (events, updates, tasks, layout, animation), the heap
// allocations of such a frame, and the scene load.
// The counting allocator pairs malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include <nlohmann/json.hpp>

#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace {
// Counts calls to the replaced operator new from all threads. Relaxed order is enough because only
// the total is used: BM_SteadyFrame reads it before and after its loop and takes the difference.
std::atomic<long> g_allocs{0};
}

// A request for 0 bytes becomes 1, because malloc(0) may return null and that would be thrown as
// bad_alloc although memory is not short.
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ds;
using nlohmann::json;

// Gives each frame both kinds of work: a plain Update call and a task to resume.
struct BenchTicker : Component {
  int ticks = 0;
  float sum = 0;
  void Start() override { StartTask(Tick()); }
  void Update() override { sum += Time::deltaTime; }
  // Never returns, so each ticker keeps one task alive for as long as its object exists, and the
  // "tasks" counter includes them.
  Task Tick() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};
// Runs during static initialisation, so the name is known before any scene file that uses it as a
// component type is loaded.
const auto tickerReg = Register<BenchTicker>("BenchTicker");

json Rect(float x, float y, float w, float h) { return {{"pos", {x, y}}, {"size", {w, h}}}; }
// The extra braces around the component make an array holding one object; with one pair fewer,
// "components" would be the object itself.
json Label(const std::string& name, const std::string& text, json rect) {
  return {{"name", name}, {"rect", rect},
          {"components", {{{"type", "Text"}, {"text", text}, {"fontSize", 32}, {"raycastTarget", false}}}}};
}

// Writes the scene and its controller into a temporary content folder.
std::string MakeContent(int& objects) {
  const auto dir = std::filesystem::temp_directory_path() / "ds_bench_content";
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "anim");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before Content::Install reads the folder.
  std::ofstream(dir / "scenes/index.json") << R"([{"name": "Bench", "file": "scenes/Bench.json"}])";
  // The clip loops, so the animators never settle. The "Glow" path must match the name of the
  // child object created under each Star below.
  std::ofstream(dir / "anim/pulse.json") << R"({
    "clips": {"pulse": {"length": 1, "curves": [
      {"property": "scale", "keys": [[0, [1, 1]], [0.5, [1.2, 1.2]], [1, [1, 1]]]},
      {"path": "Glow", "property": "alpha", "keys": [[0, 1], [0.5, 0.3], [1, 1]]}]}},
    "layers": [{"name": "Base", "default": "Pulse", "states": [{"name": "Pulse", "clip": "pulse", "loop": true}]}]
  })";
  // Starts at 1 for the Canvas root, which is added last. Each panel then adds 71 (20 for buttons
  // with their labels, 30 labels, 20 images, itself), so 20 panels bring the count to 1,421.
  objects = 1;
  json panels = json::array();
  for (int p = 0; p < 20; ++p) {
    json kids = json::array();
    for (int b = 0; b < 10; ++b) {
      kids.push_back({{"name", "Btn" + std::to_string(b)}, {"rect", Rect(-800 + b * 160.f, 0, 150, 100)},
                      {"components", {{{"type", "Image"}, {"color", "#4a90d9"}}, {{"type", "Button"}}}},
                      {"children", {Label("Label", "按鈕", Rect(0, 0, 140, 90))}}});
      objects += 2;
    }
    for (int l = 0; l < 30; ++l, ++objects) kids.push_back(Label("L" + std::to_string(l), "標籤文字", Rect(l * 10.f, 40, 200, 40)));
    for (int i = 0; i < 20; ++i, ++objects)
      kids.push_back({{"name", "Img" + std::to_string(i)}, {"rect", Rect(i * 20.f, -40, 64, 64)},
                      {"components", {{{"type", "Image"}, {"color", "#e0e0e0"}, {"raycastTarget", false}}}}});
    panels.push_back({{"name", "Panel" + std::to_string(p)}, {"rect", Rect(0, -500 + p * 50.f, 1800, 80)},
                      {"components", {{{"type", "Image"}, {"color", "#ffffff20"}, {"raycastTarget", false}}}},
                      {"children", kids}});
    ++objects;
  }
  json cells = json::array();
  // Cells carry no rect of their own; the grid has the cell size. 20 cells of 80 with 19 gaps of 8
  // take 1,752 of its 1,800 width, and ten such rows take 872 of its 900 height.
  for (int c = 0; c < 200; ++c, objects += 2)
    cells.push_back({{"name", "Cell" + std::to_string(c)},
                     {"components", {{{"type", "Image"}, {"color", "#ffe0b0"}}}},
                     {"children", {Label("Caption", std::to_string(c), Rect(0, 0, 80, 40))}}});
  panels.push_back({{"name", "Grid"}, {"rect", Rect(0, 0, 1800, 900)},
                    {"components", {{{"type", "GridLayoutGroup"}, {"cellSize", {80, 80}}, {"spacing", {8, 8}}}}},
                    {"children", cells}});
  ++objects;
  for (int t = 0; t < 20; ++t, ++objects)
    panels.push_back({{"name", "Ticker" + std::to_string(t)}, {"components", {{{"type", "BenchTicker"}}}}});
  for (int a = 0; a < 5; ++a, objects += 2)
    panels.push_back({{"name", "Star" + std::to_string(a)}, {"rect", Rect(-400 + a * 200.f, 400, 120, 120)},
                      {"components", {{{"type", "Image"}}, {{"type", "Animator"}, {"controller", "anim/pulse.json"}}}},
                      {"children", {{{"name", "Glow"}, {"components", {{{"type", "CanvasGroup"}}}}}}}});
  // Fill up to 2,000 with plain labels in one more panel.
  json extra = json::array();
  while (objects < 1999) extra.push_back(Label("X" + std::to_string(objects++), "多啲字", Rect(0, 0, 100, 30)));
  // The count is 1,852 before the filler, so 147 labels bring it to 1,999 and this panel makes
  // 2,000. Objects added above shrink the filler, as long as they leave the count below 2,000.
  panels.push_back({{"name", "Extra"}, {"children", extra}});
  ++objects;
  json scene = json::array({{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", panels}}});
  std::ofstream(dir / "scenes/Bench.json") << scene.dump(1);
  return dir.string();
}

struct BenchWorld {
  int objects = 0;
  std::string dir;
  // The order matters: the files must exist before Install, and the index must be installed before
  // "Bench" can be loaded by name. A failure aborts, since there is no benchmark state here to
  // report it through.
  BenchWorld() {
    Debug::SetStderr(false);
    Screen::SetSize(1920, 1080);
    dir = MakeContent(objects);
    if (!Content::Install(dir) || !SceneManager::LoadNow("Bench")) std::abort();
    for (int i = 0; i < 10; ++i) World::Get().Step(1.0 / 60);
    // The finger rests on the grid and moves every frame.
    EventSystem::Get().PointerDown({960, 540});
  }
  int frame = 0;
  void Frame() {
    // Sweeps x from 660 to 1,255 in steps of 5, then jumps back: frame 0 gives 660, frame 60 gives
    // 960, frame 119 gives 1,255. The move comes before Step, so that step already has the new
    // position.
    const float x = 960 + 300 * static_cast<float>((frame++ % 120) - 60) / 60.0f;
    EventSystem::Get().PointerMove({x, 540});
    World::Get().Step(1.0 / 60);
  }
};

// Built on the first call and shared by both benchmarks. Each calls it ahead of its timed loop, so
// writing the files and the first load are not measured.
BenchWorld& TheWorld() {
  static BenchWorld w;
  return w;
}

void BM_SteadyFrame(benchmark::State& state) {
  BenchWorld& w = TheWorld();
  // 120 frames cover one whole pointer sweep and two loops of the one-second clip, so growth on
  // first use happens before the count is read.
  for (int i = 0; i < 120; ++i) w.Frame();  // warm every buffer
  const long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    w.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
  state.counters["objects"] = w.objects;
  state.counters["tasks"] = Scheduler::Get().RunningTaskCount();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The scene file was written once by BenchWorld, so every iteration loads the same 2,000 objects;
// clearing the caches is part of the measured time.
void BM_SceneLoad(benchmark::State& state) {
  BenchWorld& w = TheWorld();
  for (auto _ : state) {
    Content::ClearCaches();  // parse the file afresh every time
    if (!SceneManager::LoadNow("Bench")) state.SkipWithError("load failed");
  }
  state.counters["objects"] = w.objects;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

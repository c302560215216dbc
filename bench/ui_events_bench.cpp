// UI cost per frame: a 2,000-object scene with a 200-cell grid.
// The counting allocator pairs malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

// Counts allocations made through the replaced operator new; a phase's cost is the difference
// between two readings. It is atomic because library threads may allocate too.
static std::atomic<long> g_allocs{0};
// A request for zero bytes asks malloc for one, because malloc(0) may return null and that would
// be taken here for a failure and thrown as bad_alloc.
void* operator new(std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Drag : ds::Component, ds::IBeginDragHandler, ds::IDragHandler, ds::IEndDragHandler {
  void OnBeginDrag(ds::PointerEventData&) override {}
  void OnDrag(ds::PointerEventData& e) override { transform().SetPosition(e.position); }
  void OnEndDrag(ds::PointerEventData&) override {}
};

ds::Object* Rect(const char* name, ds::Object* parent, ds::Vector2 pos, ds::Vector2 size) {
  ds::Object* o = ds::World::Get().Create(name, parent);
  o->rectTransform()->anchoredPosition = pos;
  o->rectTransform()->sizeDelta = size;
  return o;
}

// Builds the scene afresh for each benchmark and returns its object count, which reaches 2,000.
// The card is created last and centred on the point where PhasesDragging presses.
int BuildScene() {
  ds::World::Get().Reset();
  ds::Ui::Reset();
  ds::Object* canvas = ds::World::Get().Create("Canvas");
  canvas->AddComponent<ds::Canvas>();
  int objects = 1;
  ds::Object* grid = Rect("Grid", canvas, {0, 0}, {1800, 1000});
  grid->AddComponent<ds::GridLayoutGroup>()->cellSize = {80, 80};
  ++objects;
  for (int i = 0; i < 200; ++i) {
    ds::Object* cell = Rect("Cell", grid, {0, 0}, {80, 80});
    cell->AddComponent<ds::Image>();
    cell->AddComponent<ds::Button>();
    Rect("Label", cell, {0, 0}, {70, 30})->AddComponent<ds::Text>()->text = "標籤";
    objects += 2;
  }
  // Canvas, grid and 200 labelled cells make 402 objects. A full panel adds 40 (itself and 39
  // items), so 39 panels reach 1,962; the next stops after 36 items at 1,999, leaving one place
  // for the card.
  for (int p = 0; objects < 1999; ++p) {
    ds::Object* panel = Rect("Panel", canvas, {0, 0}, {1920, 1080});
    panel->AddComponent<ds::Image>()->color.a = 0;
    ++objects;
    for (int i = 0; i < 39 && objects < 1999; ++i, ++objects) {
      ds::Object* o = Rect("Item", panel, {float(i * 10 - 200), float(p * 10 - 200)}, {60, 60});
      if (i % 2) o->AddComponent<ds::Image>();
      else o->AddComponent<ds::Text>()->text = "文字";
    }
  }
  ds::Object* card = Rect("Card", canvas, {-800, -400}, {100, 150});
  card->AddComponent<ds::Image>();
  card->AddComponent<Drag>();
  ++objects;
  // Laying out here keeps the first full layout of the new scene out of the timed loops.
  ds::Ui::Layout();
  return objects;
}

void PhasesIdle(benchmark::State& state) {
  state.counters["objects"] = BuildScene();
  // One untimed step takes the first-frame work of the new components out of the measurement.
  ds::World::Get().Step(1.0 / 60);
  long allocs = 0;
  for (auto _ : state) {
    const long before = g_allocs;
    ds::EventSystem::Get().Process();
    ds::Ui::Layout();
    allocs += g_allocs - before;
  }
  state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / state.iterations());
}
BENCHMARK(PhasesIdle);

void PhasesDragging(benchmark::State& state) {
  BuildScene();
  // The press must land on the card, so its authored position is converted to the screen units the
  // pointer uses.
  ds::Vector2 at = ds::Canvas::ReferenceToScreen({-800, -400});
  ds::EventSystem::Get().PointerDown(at);
  ds::World::Get().Step(1.0 / 60);
  for (int i = 0; i < 3; ++i) {  // past the threshold, buffers grown
    at = at + ds::Vector2{8, 0};
    ds::EventSystem::Get().PointerMove(at);
    ds::World::Get().Step(1.0 / 60);
  }
  long allocs = 0;
  float dx = 1;
  for (auto _ : state) {
    at = at + ds::Vector2{dx, 0};
    // The pointer sweeps to and fro: at 1801 the step turns to -1, and the next position, 1800, is
    // back in range, so it turns only once.
    if (at.x > 1800 || at.x < 100) dx = -dx;
    const long before = g_allocs;
    ds::EventSystem::Get().PointerMove(at);  // queueing a move is the front end's part
    // Takes the move's own allocations out again. With readings of 100 before, 103 after the move
    // and 105 at the end, this subtracts 3 and the later line adds 5, leaving 2 for Process and
    // Layout.
    allocs -= g_allocs - before;
    ds::EventSystem::Get().Process();
    ds::Ui::Layout();
    allocs += g_allocs - before;
  }
  state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / state.iterations());
}
BENCHMARK(PhasesDragging);

void WholeFrameIdle(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) ds::World::Get().Step(1.0 / 60);
}
BENCHMARK(WholeFrameIdle);

void DrawQuery(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) benchmark::DoNotOptimize(ds::Ui::GraphicsInDrawOrder().size());
}
BENCHMARK(DrawQuery);

// Nothing under the pointer takes hits: every graphic is tested.
void RaycastMissingEverything(benchmark::State& state) {
  BuildScene();
  // Only the grid's cells stay targets; the full-screen panels, invisible but still graphics,
  // would otherwise be hit at the corner.
  for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder()) d.graphic->raycastTarget = d.graphic->name() == "Cell";
  const ds::Vector2 corner{2, 2};
  for (auto _ : state) benchmark::DoNotOptimize(ds::EventSystem::Get().Raycast(corner));
}
BENCHMARK(RaycastMissingEverything);

}  // namespace

BENCHMARK_MAIN();

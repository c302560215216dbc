// Loading a selection scene as the menu opens it: from fresh caches (every
// template, record, picture header and clip read anew), the scene built and
// its first frame stepped (Awake, Start: the records checked and the log
// initiated). Target: at most 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace {

void BM_LoadScene(benchmark::State& state, const std::string& scene) {
  char tmpl[] = "/tmp/ds-load-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("no data folder");
    return;
  }
  ds::DataDir::Set(tmpl);
  ds::Settings::Open(tmpl);
  ds::Screen::SetSize(1920, 1080);
  for (auto _ : state) {
    state.PauseTiming();
    ds::World::Get().Reset();
    ds::Ui::Reset();
    ds::SceneManager::Reset();
    ds::Time::Reset();
    if (!ds::Content::Install(DS_SOURCE_DIR "/content")) {
      state.SkipWithError("no content");
      break;
    }
    state.ResumeTiming();
    if (!ds::SceneManager::LoadNow(scene)) {
      state.SkipWithError("the scene cannot be loaded");
      break;
    }
    ds::World::Get().Step(1.0 / 60);
  }
  ds::World::Get().Reset();
  std::filesystem::remove_all(tmpl);
}

BENCHMARK_CAPTURE(BM_LoadScene, FindTreasure, std::string("FindTreasure"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, FindTreasure_1, std::string("FindTreasure_1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ToiletGame, std::string("ToiletGame"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChangeClothes, std::string("ChangeClothes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChangeClothes_Select, std::string("ChangeClothes_Select"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

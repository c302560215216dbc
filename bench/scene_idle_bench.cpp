// Every scene of content/scenes/index.json, reached as the app reaches it
// (a child logged in; the menu scene first, for the game context it keeps
// alive; a game opened as the menu opens routine 1, easy), left alone to
// settle, then one idle frame per iteration without drawing: heap
// allocations per frame (target 0) and the frame's logic time (target at
// most 0.5 ms; the worst frame too). Scenes added to the index join by
// themselves with their first screen; kScreens adds later screens of a
// scene, reached by a few playscript lines.
// The counting allocator pairs malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/runner.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"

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

constexpr double kFrame = 1.0 / 60;
// Short of the splash's 5 s, so the splash is still up while it is measured.
constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 180;

const std::string kContent = DS_SOURCE_DIR "/content";
const char* const kMenuScene = "Main";
const char* const kAccount = "20260001|陳大文";

struct Screen {
  const char* scene;
  const char* name;
  const char* script;  // from the scene's first screen, settled
};
const Screen kScreens[] = {
    {"Main", "Login", "click-text 登出\nwait 1.5\n"},
    {"Main", "Games", "click-text 開始遊戲\nwait 1.5\n"},
    {"AllSortingGame", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"GoToToliet", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"GoToToliet", "Result", "click Canvas/IntroScreen/StartBtn\npress Canvas/MainScreen/Easy/Target\nwait 10.5\nrelease\nwait 1\n"},
    {"ToiletPaperGame", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ToiletPaperGame", "Result", "click Canvas/IntroScreen/StartBtn\nclick Canvas/MainScreen/ConfirmBtn\nwait 1\n"},
    // Not idle: the bus stops every 4.6 s, and each stop writes its log
    // line; the frames between allocate nothing.
    {"GetOffJourney", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"GetOffJourney", "End", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"},
    {"GetOffJourney", "Final",
     "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"
     "click Canvas/EndScreen/AnswerBtn\nclick Canvas/ResultScreen/NextBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"
     "click Canvas/EndScreen/AnswerBtn\nclick Canvas/ResultScreen/NextBtn\nwait 1\n"},
    {"OrderGame", "Playing", "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 漢堡包\nwait 1\n"},
    // After the read-back (about 3 s): the last clip has ended.
    {"OrderGame", "Result",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 漢堡包\nclick-text 可樂\nclick-text 完成\nwait 6\n"},
    {"Change Shoes Game", "Playing", "wait 3.1\nclick-text 開始\nwait 1\n"},
    {"Change Shoes Game", "Result",
     "wait 3.1\nclick-text 開始\nwait 1\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[1]\" \"Canvas/Gameplay/Girls/GirlCard[0]\"\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[1]\" \"Canvas/Gameplay/Girls/GirlCard[1]\"\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[0]\" \"Canvas/Gameplay/Girls/GirlCard[2]\"\n"
     "frames 2\nclick Canvas/Gameplay/OkButton\nwait 0.5\n"
     "click Canvas/Gameplay/StarPanel/ConfirmButton\nwait 1\n"},
    // Not idle: the window's picture changes every 3 s, and each change writes
    // its three log lines (4 allocations); the frames between allocate nothing.
    {"Get Off Game", "Playing", "wait 3.1\nclick-text 開始\nframes 2\n"},
    {"Get Off Game", "Result", "wait 3.1\nclick-text 開始\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 1\n"},
    {"Get Off Game", "Final",
     "wait 3.1\nclick-text 開始\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 0.5\n"
     "click-text 下一題\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 0.5\n"
     "click-text 下一題\nwait 1\n"},
    {"SortingGame", "Playing", "wait 3.1\nclick-text 開始\nwait 1\n"},
    {"SortingGame", "End",
     "wait 3.1\nclick-text 開始\nwait 1\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s1\" \"Canvas/Main Game/AnswerFields/Block1\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s2\" \"Canvas/Main Game/AnswerFields/Block2\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s5\" \"Canvas/Main Game/AnswerFields/Block3\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s7\" \"Canvas/Main Game/AnswerFields/Block4\"\n"
     "frames 2\nclick \"Canvas/Main Game/OkButton\"\nwait 0.5\n"
     "click \"Canvas/Main Game/NextButton\"\nwait 1\n"},
    {"ChangeClothes", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ChangeClothes", "Result", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/Board/OkBtn\nwait 1\n"},
    {"ChangeClothes", "End",
     "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\n"
     "wait 0.5\nclick Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\nwait 0.5\n"
     "click Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\nwait 1\n"},
    {"ChangeClothes_Select", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ChangeClothes_Select", "End", "click Canvas/IntroScreen/StartBtn\nwait 1\ndrag-text-to 羽絨 -580 0\nclick Canvas/MainScreen/Board/OkBtn\nwait 3\n"},
    {"FindTreasure", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"FindTreasure", "Result",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 牙刷\nclick-text 足球\nclick-text 牙膏\n"
     "click-text 毛巾\nclick-text 完成\nwait 1\n"},
    {"FindTreasure", "End",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 牙刷\nclick-text 足球\nclick-text 牙膏\n"
     "click-text 毛巾\nclick-text 完成\nframes 2\nclick-text 下一步\nwait 1\n"},
    {"FindTreasure_1", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ToiletGame", "Playing",
     "click Canvas/IntroScreen/StartBtn\nframes 2\ndrag-text-to 小美 740 170\ndrag-text-to 小明 -740 170\nwait 1\n"},
    {"ToiletGame", "End",
     "click Canvas/IntroScreen/StartBtn\nframes 2\ndrag-text-to 小美 740 170\ndrag-text-to 小明 -740 170\n"
     "drag-text-to 小欣 740 170\ndrag-text-to 小強 -740 170\nclick-text 完成\nwait 4\n"},
    // A chapter on its page, its character posing (walking, looking round).
    {"AR", "Chapter", "page 8 on\nwait 1\nclick-text 下一步\nclick-text 下一步\nwait 1\n"},
    {"AR", "Two pages", "page 8 on\nwait 1\npage 4 on\nwait 1\n"},
};

void Frames(int n) {
  for (int i = 0; i < n; ++i) ds::World::Get().Step(kFrame);
}

// A fresh world and data folder with the real content; nobody logged in, a
// server address where nothing listens (an idle scene sends nothing).
bool Fresh(std::string& dataDir) {
  ds::World::Get().Reset();
  ds::Ui::Reset();
  ds::SceneManager::Reset();
  ds::Time::Reset();
  ds::Debug::ClearLines();
  ds::Screen::SetSize(1920, 1080);
  char tmpl[] = "/tmp/ds-idle-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  dataDir = tmpl;
  ds::DataDir::Set(dataDir);
  ds::Settings::Open(dataDir);
  ds::Settings::SetString(LoginController::kAccountKey, kAccount);
  shell::ServerConfig::SetBaseUrl("http://127.0.0.1:9");
  return ds::Content::Install(kContent);
}

// Loads `scene` the way a child reaches it.
bool Reach(const std::string& scene) {
  const auto& list = ds::SceneManager::SceneList();
  const bool shellScene = scene == list.front() || scene == kMenuScene;
  if (!shellScene) {
    if (!ds::SceneManager::LoadNow(kMenuScene)) return false;
    Frames(2);
    if (SceneHelper* context = SceneHelper::sc.Get()) {
      context->chapter = 1;
      context->gameID = 0;
      context->isEasy = true;
      context->isGame = true;
    }
  }
  ds::Random::InitState(1);
  return ds::SceneManager::LoadNow(scene);
}

void BM_IdleFrame(benchmark::State& state, const std::string& scene, const std::string& script) {
  std::string dataDir;
  if (!Fresh(dataDir) || !Reach(scene)) {
    state.SkipWithError("the scene cannot be loaded");
    return;
  }
  Frames(kSettleFrames);
  if (!script.empty()) {
    std::vector<std::string> errors;
    const ds::Playscript play = ds::Playscript::Parse("screen.play", script, errors);
    std::ostringstream out;
    ds::Runner runner(out);
    if (!errors.empty() || runner.Run(play) != 0) {
      state.SkipWithError(("the screen cannot be reached: " + out.str()).c_str());
      return;
    }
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

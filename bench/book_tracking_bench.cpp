// The book tracker's figures, on one core (OpenCV's own threads off), 640x480,
// each printed beside its aim (aim_*):
//  - fresh detection of a view: at most 6 ms with 9 pages, 9 ms with 32;
//  - following a found page between detections: at most 2 ms per frame;
//  - recognition on the synthetic set (its exposure changing frame to
//    frame): a single page found in 99.5% of views, two pages in 99%, no
//    frame with a page that is not there, median corner error at most 1 px;
//    the same for pages poor in texture (found poorly, never falsely);
//  - the camera picture plus one posed chapter drawn at 1920x1080 with the
//    software renderer, a new camera frame each time: at most 3 ms CPU.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
#include "platform/ar/simulated_camera.h"
#include "platform/vision/page_tracker.h"
#include "platform/vision/synthetic_pages.h"
#include "platform/backend/sdl/painter.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/ui/screen.h"

namespace {

using namespace ds;

struct Book {
  std::vector<cv::Mat> pictures;
  PageTracker tracker;
  Book(int pages, bool plain) {
    cv::setNumThreads(1);
    for (int i = 0; i < pages; ++i) {
      pictures.push_back(MakePagePicture(static_cast<uint32_t>(i + 1), plain));
      tracker.AddPage(ComputePageFeatures(pictures.back(), "page" + std::to_string(i + 1)));
    }
  }
};

std::vector<cv::Mat> Grey(const std::vector<SyntheticFrame>& frames) {
  std::vector<cv::Mat> out;
  for (const auto& f : frames) {
    cv::Mat g;
    cv::cvtColor(f.image, g, cv::COLOR_BGR2GRAY);
    out.push_back(g);
  }
  return out;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void FreshDetection(benchmark::State& state) {
  Book book(static_cast<int>(state.range(0)), false);
  const auto frames = Grey(MakeSet(book.pictures, 40, 11));
  std::vector<double> ms;
  size_t i = 0;
  for (auto _ : state) {
    book.tracker.Reset();
    book.tracker.Process(frames[i++ % frames.size()]);
    ms.push_back(book.tracker.lastMs());
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["aim_ms"] = state.range(0) <= 9 ? 6 : 9;
  state.counters["pages"] = static_cast<double>(state.range(0));
}
BENCHMARK(FreshDetection)->Arg(1)->Arg(9)->Arg(32)->Unit(benchmark::kMillisecond);

void Following(benchmark::State& state) {
  Book book(4, false);
  const auto frames = Grey(MakeSweep(book.pictures[2], 120, 5));
  std::vector<double> follow, all;
  size_t i = 0;
  for (auto _ : state) {
    if (i % frames.size() == 0) book.tracker.Reset();
    book.tracker.Process(frames[i++ % frames.size()]);
    all.push_back(book.tracker.lastMs());
    if (!book.tracker.lastDetected()) follow.push_back(book.tracker.lastMs());
  }
  state.counters["follow_median_ms"] = Median(follow);
  state.counters["aim_follow_ms"] = 2;
  state.counters["every_frame_median_ms"] = Median(all);  // with the search for a second page
}
BENCHMARK(Following)->Unit(benchmark::kMillisecond);

void SyntheticSet(benchmark::State& state) {
  const bool plain = state.range(0) != 0;
  Book book(6, plain);
  const auto frames = MakeSet(book.pictures, 300, 21);
  SetScore s;
  for (auto _ : state) s = ScoreSet(book.tracker, frames, 1 + book.tracker.settings().detectEvery);
  auto pct = [](int a, int b) { return b ? 100.0 * a / b : 0.0; };
  state.counters["one_page_pct"] = pct(s.onePageFound, s.onePageFrames);
  state.counters["aim_one_page_pct"] = 99.5;
  state.counters["two_pages_pct"] = pct(s.twoPageFound, s.twoPageFrames);
  state.counters["aim_two_pages_pct"] = 99;
  state.counters["two_at_once_pct"] = pct(s.twoPageFoundAtOnce, s.twoPageFrames);
  state.counters["false_frames"] = s.falsePages;
  state.counters["corner_err_px"] = s.medianCornerError;
  state.counters["aim_corner_err_px"] = 1;
  state.counters["detect_ms"] = s.detectMsMedian;
  int score = 0;
  for (const auto& p : book.tracker.pages()) score += p.textureScore;
  state.counters["texture_score"] = static_cast<double>(score) / static_cast<double>(book.tracker.pages().size());
}
BENCHMARK(SyntheticSet)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void DrawCameraAndChapter(benchmark::State& state) {
  Debug::SetStderr(false);
  World::Get().Reset();
  Screen::SetSize(1920, 1080);
  const std::string fixture = std::string(DS_SOURCE_DIR) + "/tests/fixtures/ar";
  const std::string camera = (std::filesystem::temp_directory_path() / "book-bench-camera").string();
  std::string error;
  const cv::Mat page = MakePagePicture(1);
  if (!WriteSet(MakeSweep(page, 30, 2), camera, error) || !Content::Install(fixture) ||
      !SceneManager::LoadNow("Book") || !BookTracking::Get().OpenCamera(camera, false, error)) {
    state.SkipWithError(("cannot set up the book fixture: " + error).c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) World::Get().Step(1.0 / 30);
  // 1: the camera picture alone (the page switched off); 2: the page alone.
  const int part = static_cast<int>(state.range(0));
  if (part == 1)
    for (const ImageTarget* t : BookTracking::Get().targets()) t->gameObject()->SetActive(false);
  BookTracking::Get().cameraBackground = part != 2;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    Painter painter(renderer);
    painter.Draw();
    for (auto _ : state) {
      state.PauseTiming();
      World::Get().Step(1.0 / 30);  // a new camera frame: its upload is part of the drawing
      state.ResumeTiming();
      painter.Draw();
      SDL_RenderPresent(renderer);
    }
    int found = 0;
    for (const ImageTarget* t : BookTracking::Get().targets())
      found += t->found() && t->gameObject()->ActiveInHierarchy() ? 1 : 0;
    state.counters["pages_drawn"] = found;
    state.counters["graphics"] = painter.stats().drawn;
    state.counters["aim_cpu_ms"] = 3;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  World::Get().Reset();
  BookTracking::Get().Reset();
  std::error_code ec;
  std::filesystem::remove_all(camera, ec);
}
BENCHMARK(DrawCameraAndChapter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The book held still, as a window runs it at 60 Hz: each frame steps the
// world and asks whether anything visible changed (Painter::FrameKey); it
// draws only then. 0: the simulated camera with a page in view; 1: a
// recorded 30 fps camera following a page. Counters: frames drawn of 600
// (aim 0 for the still book; for the camera, at most one a camera frame)
// and the share of one core it all took (aim 1% for the still book).
void BookAt60Hz(benchmark::State& state) {
  Debug::SetStderr(false);
  World::Get().Reset();
  BookTracking::Get().Reset();
  Screen::SetSize(1920, 1080);
  const bool camera = state.range(0) == 1;
  const std::string fixture = std::string(DS_SOURCE_DIR) + "/tests/fixtures/ar";
  const std::string frames = (std::filesystem::temp_directory_path() / "book-bench-60hz").string();
  std::string error;
  if (!Content::Install(fixture) || (camera && !WriteSet(MakeSweep(MakePagePicture(1), 30, 2), frames, error)) ||
      (camera && !BookTracking::Get().OpenCamera(frames, false, error)) || !SceneManager::LoadNow("Book")) {
    state.SkipWithError(("cannot set up the book fixture: " + error).c_str());
    return;
  }
  if (!camera) SimulatedCamera::SetPage(1, true);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    Painter painter(renderer);
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0 / 60);
    painter.Draw();
    uint64_t shown = painter.FrameKey();
    constexpr int kFrames = 600;
    int drawn = 0;
    double cpu = 0;
    for (auto _ : state) {
      const std::clock_t c0 = std::clock();
      for (int i = 0; i < kFrames; ++i) {
        World::Get().Step(1.0 / 60);
        if (const uint64_t key = painter.FrameKey(); key != shown) {
          painter.Draw();
          SDL_RenderPresent(renderer);
          shown = key;
          ++drawn;
        }
      }
      cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    }
    state.counters["frames_drawn_of_600"] = drawn;
    state.counters["core_pct"] = 100 * cpu / (kFrames / 60.0);
    if (!camera) state.counters["aim_core_pct"] = 1;
    else state.counters["aim_drawn_at_most"] = kFrames / 2;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  World::Get().Reset();
  BookTracking::Get().Reset();
  std::error_code ec;
  std::filesystem::remove_all(frames, ec);
}
BENCHMARK(BookAt60Hz)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

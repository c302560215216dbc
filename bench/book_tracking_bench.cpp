// The book tracker's figures, on one core (OpenCV's own threads off), 640x480:
//  - fresh detection of a view (aim: at most 15 ms per frame);
//  - following a found page between detections (aim: at most 3 ms per frame);
//  - recognition on the synthetic set: a single page found (aim 99%), two
//    pages (aim 97%), frames with a page that is not there (aim 0), median
//    corner error (aim 3 px); the same for pages poor in texture;
//  - the camera picture plus one posed chapter drawn at 1920x1080 with the
//    software renderer (aim: at most 8 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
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
  state.counters["pages"] = static_cast<double>(state.range(0));
}
BENCHMARK(FreshDetection)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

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
  state.counters["two_pages_pct"] = pct(s.twoPageFound, s.twoPageFrames);
  state.counters["two_at_once_pct"] = pct(s.twoPageFoundAtOnce, s.twoPageFrames);
  state.counters["false_frames"] = s.falsePages;
  state.counters["corner_err_px"] = s.medianCornerError;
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
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  World::Get().Reset();
  BookTracking::Get().Reset();
  std::error_code ec;
  std::filesystem::remove_all(camera, ec);
}
BENCHMARK(DrawCameraAndChapter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

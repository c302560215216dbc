// Pushing a camera frame into the book's feed, on the producer's thread:
// checked and converted to BGR (turned upright where asked). A tablet's
// camera gives 30 frames a second, so a push has 33 ms; it should take a
// small part of that (aim: at most 3 ms at 640x480 on one core).
#include <benchmark/benchmark.h>

#include "platform/ar/camera_feed.h"
#include "platform/vision/synthetic_pages.h"
#include "tests/platform/ar/yuv_frames.h"

namespace {

using namespace ds;

cv::Mat Frame(int width, int height) {
  cv::RNG rng(3);
  FrameRecipe recipe;
  recipe.size = {width, height};
  return MakeFrame({MakePagePicture(1)}, recipe, rng).image;
}

// range(0): width (height 3/4 or 9/16 of it), range(1): turn, range(2): 0 NV21, 1 strided planes, 2 RGBA.
void Push(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w == 640 ? 480 : w * 9 / 16;
  const cv::Mat picture = Frame(w, h);
  dstest::EncodedImage e = state.range(2) == 0   ? dstest::Encode(picture, PixelFormat::Nv21)
                           : state.range(2) == 1 ? dstest::EncodeInterleavedPlanes(picture, 64)
                                                 : dstest::Encode(picture, PixelFormat::Rgba);
  e.image.rotation = static_cast<int>(state.range(1));
  CameraFeed feed;
  CameraFeed::Frame taken;
  std::string why;
  for (auto _ : state) {
    if (!feed.Push(e.image, why)) state.SkipWithError(why.c_str());
    feed.Take(taken);  // as the reader does: the buffers go round
  }
}
BENCHMARK(Push)
    ->ArgNames({"width", "turn", "layout"})
    ->Args({640, 0, 0})
    ->Args({640, 90, 0})
    ->Args({640, 0, 1})
    ->Args({640, 0, 2})
    ->Args({1280, 0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Opening the book the first time against opening it again, as the app does
// it: the first time the recognition library is opened (dlopen of
// libdailysteps-vision.so, which maps the image library) and the book's
// pages are read (their features from a warm disk cache, their pictures
// decoded); again, only the camera is opened and its first frame tracked.
// Aim: the first time at most 50 ms more than again. This program links
// nothing of the app, so no image library is mapped before the first open.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ar/vision_library.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// Opens the camera folder and tracks its first frame; false when it cannot.
bool CameraAndFirstFrame(ds::VisionLibrary& vision, const std::string& camera,
                         const std::vector<std::shared_ptr<const ds::PageModel>>& pages) {
  std::string error;
  auto pipeline = vision.OpenCamera(camera, false, error);
  if (!pipeline) return false;
  pipeline->SetPages(pages, 1);
  return pipeline->Poll(1.0 / 30) && pipeline->frame().bgr;
}

void FirstOpenAgainstAgain(benchmark::State& state) {
  const fs::path book = fs::path(DS_SOURCE_DIR) / "content/pictures/book";
  std::vector<fs::path> pictures;
  for (const auto& e : fs::directory_iterator(book))
    if (e.path().extension() == ".png") pictures.push_back(e.path());
  std::sort(pictures.begin(), pictures.end());
  const fs::path dir = fs::temp_directory_path() / ("ds-book-open-" + std::to_string(getpid()));
  fs::create_directories(dir / "camera");
  fs::copy_file(book / "page3.png", dir / "camera/00000.png", fs::copy_options::overwrite_existing);
  const std::string cache = (dir / "features").string();
  fs::create_directories(cache);
  std::vector<std::string> bytes;
  for (const auto& p : pictures) bytes.push_back(ReadFile(p));

  // The disk cache warm, as at every open but a tablet's very first: a
  // child process computes it, so this one maps nothing before its first open.
  if (const pid_t child = fork(); child == 0) {
    void* lib = dlopen(DS_VISION_MODULE, RTLD_NOW | RTLD_LOCAL);
    auto entry = lib ? reinterpret_cast<ds::VisionLibrary* (*)()>(dlsym(lib, "ds_vision_library")) : nullptr;
    if (!entry) _exit(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::string error;
      entry()->Page(bytes[i], pictures[i].string(), cache, error);
    }
    _exit(0);
  } else if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }

  double first = 0, again = 0, loadMs = 0, pagesMs = 0;
  for (auto _ : state) {
    // The library once per process: the first open is this one pass.
    const auto t0 = Clock::now();
    void* lib = dlopen(DS_VISION_MODULE, RTLD_NOW | RTLD_LOCAL);
    auto entry = lib ? reinterpret_cast<ds::VisionLibrary* (*)()>(dlsym(lib, "ds_vision_library")) : nullptr;
    ds::VisionLibrary* vision = entry ? entry() : nullptr;
    if (!vision) {
      state.SkipWithError("cannot open the recognition library");
      break;
    }
    loadMs = Ms(t0);
    const auto tp = Clock::now();
    std::vector<std::shared_ptr<const ds::PageModel>> pages;
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::string error;
      pages.push_back(vision->Page(bytes[i], pictures[i].string(), cache, error));
    }
    pagesMs = Ms(tp);
    if (!CameraAndFirstFrame(*vision, (dir / "camera").string(), pages)) {
      state.SkipWithError("the camera folder gave no frame");
      break;
    }
    first = Ms(t0);
    std::vector<double> agains;
    for (int k = 0; k < 5; ++k) {
      const auto t1 = Clock::now();
      CameraAndFirstFrame(*vision, (dir / "camera").string(), pages);
      agains.push_back(Ms(t1));
    }
    std::sort(agains.begin(), agains.end());
    again = agains[agains.size() / 2];
  }
  state.counters["first_ms"] = first;
  state.counters["again_ms"] = again;
  state.counters["extra_ms"] = first - again;  // aim: at most 50
  state.counters["pages"] = static_cast<double>(bytes.size());
  state.counters["library_ms"] = loadMs;  // of first_ms: opening the library
  state.counters["pages_ms"] = pagesMs;   // of first_ms: the pages' models
  std::error_code ec;
  fs::remove_all(dir, ec);
}
// One pass: the library can be opened for the first time only once a process.
BENCHMARK(FirstOpenAgainstAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

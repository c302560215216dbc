// dailysteps-pages: the book tracker's workbench. Makes page pictures and
// synthetic camera sets (with true corners), runs the tracker over a video
// or a folder of pictures, and scores page pictures for recognition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/vision/camera_source.h"
#include "platform/vision/page_tracker.h"
#include "platform/vision/synthetic_pages.h"

namespace fs = std::filesystem;
using namespace ds;

namespace {

// Returns 2 so that a command can end with `return Usage()` when arguments are lacking.
int Usage() {
  std::cerr << "usage: dailysteps-pages make-pages DIR [COUNT]\n"
               "       dailysteps-pages make-set PAGES_DIR OUT_DIR [FRAMES] [SEED]\n"
               "       dailysteps-pages sweep PAGE_PICTURE OUT_DIR [FRAMES]\n"
               "       dailysteps-pages track PAGES_DIR VIDEO|FOLDER|N [--frames N]\n"
               "       dailysteps-pages score PICTURE...\n";
  return 2;
}

// The sorted order matters: a page's number is its place in this list, and a directory is read in
// no fixed order. Names sort as text, so page10.png comes before page2.png. A folder that cannot
// be read gives an empty list, which the callers report. Extensions must be in lower case to
// match.
std::vector<std::string> Pictures(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Reads the optional argument at index `i`, counted after the command word. Text that is no number
// reads as 0 and is raised to 1, so a count from here is at least 1; `fallback` applies only when
// the argument is absent.
int Number(const std::vector<std::string>& a, size_t i, int fallback) {
  return i < a.size() ? std::max(1, std::atoi(a[i].c_str())) : fallback;
}

int MakePages(const std::vector<std::string>& a) {
  if (a.empty()) return Usage();
  fs::create_directories(a[0]);
  const int n = Number(a, 1, 4);
  // Numbering starts at 1, and the same number goes into the file name and into MakePagePicture.
  for (int i = 1; i <= n; ++i) cv::imwrite(a[0] + "/page" + std::to_string(i) + ".png", MakePagePicture(static_cast<uint32_t>(i)));
  std::cout << n << " page pictures in " << a[0] << "\n";
  return 0;
}

// Reads the pages in the order of Pictures, which is what ties the page numbers of the set to the
// file names. The defaults are 200 frames and seed 1.
int MakeSetCmd(const std::vector<std::string>& a) {
  if (a.size() < 2) return Usage();
  std::vector<cv::Mat> pages;
  for (const auto& f : Pictures(a[0])) pages.push_back(cv::imread(f));
  if (pages.empty()) {
    std::cerr << "no page pictures in " << a[0] << "\n";
    return 1;
  }
  const auto frames = MakeSet(pages, Number(a, 2, 200), static_cast<uint64_t>(Number(a, 3, 1)));
  std::string error;
  if (!WriteSet(frames, a[1], error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << frames.size() << " frames and truth.csv in " << a[1] << " (page numbers in the order of the file names)\n";
  return 0;
}

// Works from a single picture, not a folder, and stops before writing anything if that picture
// cannot be decoded.
int Sweep(const std::vector<std::string>& a) {
  if (a.size() < 2) return Usage();
  const cv::Mat page = cv::imread(a[0]);
  if (page.empty()) {
    std::cerr << "cannot read " << a[0] << "\n";
    return 1;
  }
  std::string error;
  if (!WriteSet(MakeSweep(page, Number(a, 2, 60), 1), a[1], error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "camera frames in " << a[1] << "\n";
  return 0;
}

// Loads the pages first and opens the camera after, so a folder without usable pictures ends the
// command before any device or video is touched. One line is printed per frame, then the timing
// summary.
int Track(const std::vector<std::string>& a) {
  if (a.size() < 2) return Usage();
  int limit = 0;
  // The bound `i + 1` skips a trailing --frames that has no value. If the option is repeated the
  // last one counts, and 0 or less means no limit.
  for (size_t i = 2; i + 1 < a.size(); ++i)
    if (a[i] == "--frames") limit = std::atoi(a[i + 1].c_str());
  PageTracker tracker;
  std::vector<std::string> names;
  for (const auto& f : Pictures(a[0])) {
    PageFeatures pf;
    std::string error;
    if (!LoadPageFeatures(f, "", pf, error)) {
      std::cerr << error << "\n";
      continue;
    }
    // The name and the page are added together, after the load has succeeded, because the printing
    // below uses `p.page` as an index into `names`. A name kept for a skipped picture would shift
    // the ones after it.
    names.push_back(fs::path(f).filename().string());
    tracker.AddPage(std::move(pf));
  }
  if (names.empty()) {
    std::cerr << "no page pictures in " << a[0] << "\n";
    return 1;
  }
  std::string error;
  auto camera = CameraSource::Open(a[1], error);
  if (!camera) {
    std::cerr << error << "\n";
    return 1;
  }
  cv::Mat frame, grey;
  std::vector<double> ms;
  // The limit is tested before the read, so with --frames 3 frames 0 to 2 are handled and a fourth
  // is never fetched.
  for (int n = 0; (limit <= 0 || n < limit) && camera->Read(frame); ++n) {
    // Asked after the read, so the frame that came with the restart is dropped and not counted
    // twice.
    if (camera->TakeRestarted()) break;  // once through a file
    cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    const auto& poses = tracker.Process(grey);
    ms.push_back(tracker.lastMs());
    std::printf("frame %d:", n);
    for (const auto& p : poses) {
      std::printf(" %s", names[static_cast<size_t>(p.page)].c_str());
      for (const auto& c : p.corners) std::printf(" (%.1f,%.1f)", c.x, c.y);
      std::printf(";");
    }
    std::printf("\n");
  }
  // No frame at all counts as a failure, and returning here also keeps the median and `back()`
  // below off an empty list.
  if (ms.empty()) return 1;
  std::sort(ms.begin(), ms.end());
  // With an even count this takes the upper of the two middle values: of 4 sorted times, the one
  // at index 2.
  std::printf("%zu frames: %.2f ms per frame (median), %.2f ms at most\n", ms.size(), ms[ms.size() / 2], ms.back());
  return 0;
}

// Goes on through all the pictures after a bad one; a single unreadable or low-scoring picture is
// enough to make the exit code 1.
int Score(const std::vector<std::string>& a) {
  if (a.empty()) return Usage();
  int rc = 0;
  for (const auto& f : a) {
    PageFeatures pf;
    std::string error;
    if (!LoadPageFeatures(f, "", pf, error)) {
      std::cerr << error << "\n";
      rc = 1;
      continue;
    }
    const bool ok = pf.textureScore >= kMinTextureScore;
    std::printf("%s: %d of 100 (%s)\n", f.c_str(), pf.textureScore, ok ? "good to recognise" : "too plain or too repetitive");
    if (!ok) rc = 1;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  cv::setNumThreads(1);  // figures for one core, as on a tablet's spare core
  const std::string cmd = argv[1];
  const std::vector<std::string> a(argv + 2, argv + argc);
  if (cmd == "make-pages") return MakePages(a);
  if (cmd == "make-set") return MakeSetCmd(a);
  if (cmd == "sweep") return Sweep(a);
  if (cmd == "track") return Track(a);
  if (cmd == "score") return Score(a);
  return Usage();
}

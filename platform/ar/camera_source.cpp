/*
 * Turns a source string or a pushed feed into one object that hands out BGR frames. Open chooses
 * by the form of the string: one to three digits mean a device, then a directory is tried as a
 * picture list, then a regular file as a video; each refusal fills error and returns null. The
 * looping readers raise the base class's restarted_ inside Read, so a caller asks TakeRestarted
 * after Read. A feed goes round Open through FromFeed.
 */
#include "platform/ar/camera_source.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "platform/ar/camera_feed.h"

namespace ds {
namespace {

bool AllDigits(const std::string& s) {
  // The length limit keeps std::stoi in Open within range: "12" is a device number, while "2024"
  // goes on to the folder and file checks.
  return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class CaptureCamera : public CameraSource {
 public:
  CaptureCamera(cv::VideoCapture cap, bool live, std::string what) : cap_(std::move(cap)), live_(live) {
    description_ = std::move(what);
    const double f = cap_.get(cv::CAP_PROP_FPS);
    // An unusable rate falls back to 30: 25 is kept, while 0, 1000 or NaN fail the comparisons.
    fps_ = f > 1 && f < 240 ? f : 30;
  }
  bool Read(cv::Mat& bgr) override {
    if (cap_.read(bgr) && !bgr.empty()) return true;
    if (live_) return false;
    // A file ran out: start over.
    cap_.set(cv::CAP_PROP_POS_FRAMES, 0);
    // Raised before the retry, so it stays set even if the rewound file yields no frame.
    restarted_ = true;
    return cap_.read(bgr) && !bgr.empty();
  }
  double fps() const override { return fps_; }
  bool live() const override { return live_; }

 private:
  cv::VideoCapture cap_;
  bool live_;
  double fps_ = 30;
};

class PictureFolderCamera : public CameraSource {
 public:
  PictureFolderCamera(std::vector<std::string> files, std::string what) : files_(std::move(files)) {
    description_ = std::move(what);
  }
  bool Read(cv::Mat& bgr) override {
    // At most one attempt per file, so unreadable pictures are skipped but a folder with none
    // readable returns false instead of looping forever.
    for (size_t tries = 0; tries < files_.size(); ++tries) {
      if (next_ >= files_.size()) {
        // The wrap waits for the Read after the last picture, so the restart is reported together
        // with the first picture of the new round.
        next_ = 0;
        restarted_ = true;
      }
      bgr = cv::imread(files_[next_++], cv::IMREAD_COLOR);
      if (!bgr.empty()) return true;
    }
    return false;
  }
  double fps() const override { return 30; }
  bool live() const override { return false; }

 private:
  std::vector<std::string> files_;
  size_t next_ = 0;
};

class FeedCamera : public CameraSource {
 public:
  explicit FeedCamera(std::shared_ptr<CameraFeed> feed) : feed_(std::move(feed)) {
    description_ = feed_->description();
  }
  bool Read(cv::Mat& bgr) override {
    if (!feed_->Take(frame_)) return false;
    // A copy: the feed reuses the buffer for a later frame.
    cv::Mat(frame_.height, frame_.width, CV_8UC3, frame_.bgr.data()).copyTo(bgr);
    return true;
  }
  double fps() const override { return 30; }
  bool live() const override { return true; }
  std::string failure() const override { return feed_->failure(); }
  // Passing the serial of the frame held here lets the feed tell a newer frame from the one
  // already read.
  void WaitForFrame() override { feed_->WaitForFrame(frame_.serial, 20); }

 private:
  std::shared_ptr<CameraFeed> feed_;
  CameraFeed::Frame frame_;
};

}  // namespace

void CameraSource::WaitForFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

std::unique_ptr<CameraSource> CameraSource::FromFeed(std::shared_ptr<CameraFeed> feed) {
  return std::make_unique<FeedCamera>(std::move(feed));
}

std::unique_ptr<CameraSource> CameraSource::Open(const std::string& source, std::string& error) {
  namespace fs = std::filesystem;
  // The library's own warnings would only repeat what `error` says.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  if (AllDigits(source)) {
#if defined(__linux__) && !defined(__ANDROID__)  // an app sees no /dev/video there
    std::error_code missing;
    if (!fs::exists("/dev/video" + source, missing)) {
      error = "no camera " + source;
      return nullptr;
    }
#endif
    cv::VideoCapture cap;
    if (!cap.open(std::stoi(source), cv::CAP_ANY) || !cap.isOpened()) {
      error = "no camera " + source;
      return nullptr;
    }
    // The size is only a request and a driver may deliver another, so go by the dimensions of each
    // frame.
    cap.set(cv::CAP_PROP_FRAME_WIDTH, 640);
    cap.set(cv::CAP_PROP_FRAME_HEIGHT, 480);
    return std::make_unique<CaptureCamera>(std::move(cap), true, "camera " + source);
  }
  std::error_code ec;
  if (fs::is_directory(source, ec)) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(source, ec)) {
      std::string ext = e.path().extension().string();
      // The unsigned char parameter matters, since tolower is undefined for negative values;
      // ".JPG" matches as ".jpg".
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (e.is_regular_file() && (ext == ".jpg" || ext == ".jpeg" || ext == ".png")) files.push_back(e.path().string());
    }
    // Directory order is unspecified, so sorting fixes the playing order. It compares characters,
    // not numbers: "10.jpg" plays before "2.jpg".
    std::sort(files.begin(), files.end());
    if (files.empty()) {
      error = "no pictures in the folder '" + source + "'";
      return nullptr;
    }
    return std::make_unique<PictureFolderCamera>(std::move(files), "pictures in " + source);
  }
  // Stops other strings here, such as the stream addresses that VideoCapture would also accept.
  if (!fs::is_regular_file(source, ec)) {
    error = "no video file '" + source + "'";
    return nullptr;
  }
  cv::VideoCapture cap(source);
  if (!cap.isOpened()) {
    error = "'" + source + "' is not a video that can be played";
    return nullptr;
  }
  return std::make_unique<CaptureCamera>(std::move(cap), false, "video " + source);
}

}  // namespace ds

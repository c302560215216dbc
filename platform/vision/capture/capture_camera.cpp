// A camera device or a video file read by the image library's capture
// module: the only file that knows its capture type, built into
// libdailysteps-capture.so (and linked into tests and tools).
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/videoio.hpp>

#include "platform/vision/camera_source.h"

namespace ds {
namespace {

class CaptureCamera : public CameraSource {
 public:
  CaptureCamera(cv::VideoCapture cap, bool live, std::string what) : cap_(std::move(cap)), live_(live) {
    description_ = std::move(what);
    const double f = cap_.get(cv::CAP_PROP_FPS);
    fps_ = f > 1 && f < 240 ? f : 30;
  }
  bool Read(cv::Mat& bgr) override {
    if (cap_.read(bgr) && !bgr.empty()) return true;
    if (live_) return false;
    // A file ran out: start over.
    cap_.set(cv::CAP_PROP_POS_FRAMES, 0);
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

}  // namespace
}  // namespace ds

extern "C" __attribute__((visibility("default"))) ds::CameraSource* ds_capture_open(const std::string& source, bool device,
                                                                                       std::string& error) {
  // The library's own warnings would only repeat what `error` says.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  if (device) {
    cv::VideoCapture cap;
    if (!cap.open(std::stoi(source), cv::CAP_ANY) || !cap.isOpened()) {
      error = "no camera " + source;
      return nullptr;
    }
    cap.set(cv::CAP_PROP_FRAME_WIDTH, 640);
    cap.set(cv::CAP_PROP_FRAME_HEIGHT, 480);
    return new ds::CaptureCamera(std::move(cap), true, "camera " + source);
  }
  cv::VideoCapture cap(source);
  if (!cap.isOpened()) {
    error = "'" + source + "' is not a video that can be played";
    return nullptr;
  }
  return new ds::CaptureCamera(std::move(cap), false, "video " + source);
}

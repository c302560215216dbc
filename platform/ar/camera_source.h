#pragma once
// Where camera frames come from: a camera device, a video file, or a folder
// of pictures played as a camera. Read blocks until the next frame (a device
// paces itself; files are paced by the caller at fps()). Files start over
// at their end, so a recorded camera never runs dry.
#include <memory>
#include <string>

#include <opencv2/core.hpp>

namespace ds {

class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // The next frame (BGR); false when none could be read.
  virtual bool Read(cv::Mat& bgr) = 0;
  virtual double fps() const = 0;
  virtual bool live() const = 0;  // a device: never paced by the reader
  // True once when Read started over from the first frame.
  bool TakeRestarted() {
    const bool r = restarted_;
    restarted_ = false;
    return r;
  }
  const std::string& description() const { return description_; }

  // "N" opens device N; a folder plays its pictures in name order; anything
  // else is opened as a video file. Null with `error` when nothing opens.
  static std::unique_ptr<CameraSource> Open(const std::string& source, std::string& error);

 protected:
  bool restarted_ = false;
  std::string description_;
};

}  // namespace ds

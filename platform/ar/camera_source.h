#pragma once
// Where camera frames come from: a camera device, a video file, a folder
// of pictures played as a camera, or frames an outside producer pushes
// (CameraFeed). Read blocks until the next frame for a device (it paces
// itself; files are paced by the caller at fps()) and never for a feed.
// Files start over at their end, so a recorded camera never runs dry.
// The only place that knows OpenCV's capture type is camera_source.cpp.
#include <memory>
#include <string>

#include <opencv2/core.hpp>

namespace ds {

class CameraFeed;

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
  // Why the camera cannot be used any more (a feed that failed); empty
  // while it can.
  virtual std::string failure() const { return {}; }
  // For a reading thread after a Read that gave nothing: waits a little
  // (less when the next frame comes sooner).
  virtual void WaitForFrame();

  // "N" opens device N; a folder plays its pictures in name order; anything
  // else is opened as a video file. Null with `error` when nothing opens.
  static std::unique_ptr<CameraSource> Open(const std::string& source, std::string& error);
  // Reads what is pushed into `feed` (the producer keeps its own share).
  static std::unique_ptr<CameraSource> FromFeed(std::shared_ptr<CameraFeed> feed);

 protected:
  bool restarted_ = false;
  std::string description_;
};

}  // namespace ds

#pragma once
// Where camera frames come from: a camera device, a video file, a folder
// of pictures played as a camera, or frames an outside producer pushes
// (CameraFeed). Read blocks until the next frame for a device (it paces
// itself; files are paced by the caller at fps()) and never for a feed.
// Files start over at their end, so a recorded camera never runs dry.
// Devices and video files are read by the capture module
// (platform/vision/capture), opened only when one is asked for.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <opencv2/core.hpp>

namespace ds {

class FrameSupply;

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
  virtual void WaitForFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

  // "N" opens device N; a folder plays its pictures in name order; anything
  // else is opened as a video file. Null with `error` when nothing opens.
  static std::unique_ptr<CameraSource> Open(const std::string& source, std::string& error);
  // Reads what an outside producer pushes (through the engine's feed).
  static std::unique_ptr<CameraSource> FromSupply(std::unique_ptr<FrameSupply> supply);

 protected:
  bool restarted_ = false;
  std::string description_;
};

// The capture module's entry: a device ("N") or a video file; null with `error`.
using CaptureOpener = CameraSource* (*)(const std::string& source, bool device, std::string& error);
// Capture linked in (tests, tools) instead of opened from its module.
void LinkCapture(CaptureOpener open);

}  // namespace ds

#pragma once
// Camera frames that an outside producer pushes (a platform camera's
// callback, a small bridge from Java), from any thread. Each frame is
// checked and converted to BGR on the producer's thread; the newest one
// wins (one not yet taken is replaced) and the reader takes it without
// waiting. Fail(why) says the camera cannot be used any more (permission
// refused, camera gone); the book then goes back to the simulated camera.
// Plain C++: a producer needs no image library to use it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ds {

enum class PixelFormat {
  Nv21,    // Y plane, then interleaved V,U at half size (Android's preview default)
  Nv12,    // Y plane, then interleaved U,V
  I420,    // Y, U, V planes one after another
  Yuv420,  // three planes with their own row and pixel strides (Android's YUV_420_888)
  Rgba,
  Bgra,
};

struct FramePlane {
  const uint8_t* data = nullptr;
  size_t size = 0;      // bytes readable from data
  int rowStride = 0;    // bytes from one row to the next
  int pixelStride = 1;  // bytes from one sample to the next (2 for interleaved chroma)
};

struct CameraImage {
  PixelFormat format = PixelFormat::Nv21;
  int width = 0, height = 0;
  FramePlane planes[3];  // Y, U, V; RGBA and BGRA use the first only
  // Degrees clockwise that turn the picture upright (a sensor is usually
  // mounted turned to the screen): 0, 90, 180 or 270.
  int rotation = 0;

  // A frame in one buffer as the format lays it out, rows `rowStride` bytes
  // apart (0: packed; for NV21, NV12 and I420 the Y rows', the chroma rows
  // follow as the format has them). Yuv420 is given plane by plane.
  static CameraImage InOneBuffer(PixelFormat format, const uint8_t* data, size_t size, int width, int height,
                                 int rowStride = 0);
};

class CameraFeed {
 public:
  static constexpr int kMaxSide = 8192;

  explicit CameraFeed(std::string description = "the pushed camera") : description_(std::move(description)) {}

  // False with the fault named ("the V plane holds 100 bytes, 38399 needed")
  // when the image cannot be read; nothing is kept of it then.
  bool Push(const CameraImage& image, std::string& why);
  void Fail(const std::string& why);
  // Why the camera failed; empty while it has not.
  std::string failure() const;

  struct Frame {
    std::vector<uint8_t> bgr;  // rows of width * 3 bytes
    int width = 0, height = 0;
    uint64_t serial = 0;  // counts pushed frames
  };
  // Swaps in the newest frame when it is newer than `out`; never waits.
  bool Take(Frame& out);
  // For a reading thread with nothing to do: returns when a frame newer
  // than `serial` is there, the feed failed, or `ms` passed.
  void WaitForFrame(uint64_t serial, int ms);
  const std::string& description() const { return description_; }

 private:
  const std::string description_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  Frame ready_;
  std::vector<uint8_t> spare_;  // the buffer the next push converts into
  uint64_t serial_ = 0;
  std::string failure_;
  std::atomic<bool> failed_{false};  // read every frame without the lock
};

}  // namespace ds

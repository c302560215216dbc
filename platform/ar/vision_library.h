#pragma once
// The book's recognition (page features, the tracker, camera capture) as the
// engine sees it. It lives in a library of its own, opened when the book
// first needs it (a camera is opened, or a page is warped on the CPU): the
// image library it builds on is several times the rest of the app, and a
// start that does not open the book does not load it. Tests, benchmarks and
// the page workbench link it in instead (platform/vision/vision_linked.cpp).
//
// Only plain types cross: the library calls nothing of the engine (it is
// linked with `-z defs` against its own libraries alone), so every call goes
// through these virtual functions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ds {

class CameraFeed;

// A page's recognition model, made by the library from the page picture.
class PageModel {
 public:
  virtual ~PageModel() = default;
  virtual int width() const = 0;  // pixels of the picture the poses map from
  virtual int height() const = 0;
  virtual int textureScore() const = 0;  // 0..100, see kMinTextureScore
};

struct VisionPose {
  int page = -1;         // index into the pipeline's page set
  double homography[9];  // page-picture pixels -> camera pixels, rows
};

// The newest camera frame and the pages in it; valid until the next Poll.
struct VisionFrame {
  const unsigned char* bgr = nullptr;  // rows of width * 3 bytes, `stride` apart
  int width = 0, height = 0, stride = 0;
  uint64_t serial = 0;   // counts camera frames
  uint64_t pageSet = 0;  // which SetPages the page indices refer to
  double trackMs = 0;
  std::vector<VisionPose> poses;
};

// Frames pushed by an outside producer, read through the engine's feed.
class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  // Copies the newest frame's BGR rows into `bgr` when it is newer than
  // `serial` (updated); never waits.
  virtual bool Take(std::vector<uint8_t>& bgr, int& width, int& height, uint64_t& serial) = 0;
  virtual void WaitForFrame(uint64_t serial, int ms) = 0;
  virtual std::string failure() const = 0;
  virtual std::string description() const = 0;
};

// Camera frames in, recognised pages out (threaded or paced by game time).
class VisionPipeline {
 public:
  virtual ~VisionPipeline() = default;
  virtual void SetPages(std::vector<std::shared_ptr<const PageModel>> pages, uint64_t id) = 0;
  // True when a newer frame than the last one taken is in `frame()`.
  virtual bool Poll(double dt) = 0;
  virtual const VisionFrame& frame() const = 0;
  virtual std::string description() const = 0;
  virtual std::string failure() const = 0;
};

class VisionLibrary {
 public:
  virtual ~VisionLibrary() = default;
  // "N" a camera device, a video file, or a folder of JPEG/PNG pictures.
  virtual std::unique_ptr<VisionPipeline> OpenCamera(const std::string& camera, bool threaded, std::string& error) = 0;
  virtual std::unique_ptr<VisionPipeline> OpenSupply(std::unique_ptr<FrameSupply> supply, bool threaded) = 0;
  // A page's model from its picture file's bytes, cached in `cacheDir`.
  virtual std::shared_ptr<const PageModel> Page(const std::string& bytes, const std::string& name,
                                                const std::string& cacheDir, std::string& error) = 0;
  // Perspective warp of 4-byte pixels (bilinear, clear outside): `m` maps
  // destination pixels' positions from source ones (rows of a 3x3).
  virtual void Warp(const uint8_t* src, int sw, int sh, int sstride, uint8_t* dst, int dw, int dh, int dstride,
                    const double m[9]) = 0;

  // The library, opened on the first call; null with `why` when it cannot be.
  static VisionLibrary* Get(std::string* why = nullptr);
  // A linked-in library (tests, tools): Get returns it without opening a file.
  static void Link(VisionLibrary* library);
};

constexpr int kMinTextureScore = 40;

}  // namespace ds

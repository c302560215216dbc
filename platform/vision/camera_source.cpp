/*
 * Turns a source string or a frame supply into a CameraSource. Open takes a short number as a
 * device, then tries a folder, then a regular file. Folders are played here, one decoded picture
 * per Read, while devices and video files go to an opener that is linked in or looked up in the
 * capture library. That choice is made once per process and kept, even when it failed, so
 * LinkCapture has to run before the first device or video is opened.
 */
#include "platform/vision/camera_source.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/ar/vision_library.h"
#include "platform/vision/picture_decode.h"

namespace ds {
namespace {

// Three digits at most: "12" is a device, while "2024" goes on to be tried as a folder or file.
// The limit also keeps the number small enough for the capture module's std::stoi.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class PictureFolderCamera : public CameraSource {
 public:
  PictureFolderCamera(std::vector<std::string> files, std::string what) : files_(std::move(files)) {
    description_ = std::move(what);
  }
  bool Read(cv::Mat& bgr) override {
    // One try per file, so unreadable pictures are skipped but a folder without a readable one
    // ends in false instead of looping. With three files and the second unreadable, Read gives the
    // first, the third, then the first again.
    for (size_t tries = 0; tries < files_.size(); ++tries) {
      // Wrapping waits for the Read after the last picture, so the restart flag arrives together
      // with the first frame of the new round.
      if (next_ >= files_.size()) {
        next_ = 0;
        restarted_ = true;
      }
      std::string error;
      bgr = ReadPictureFile(files_[next_++], false, error);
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

// Read lays a Mat header over bytes_ without owning it and takes the rows as packed, three bytes a
// pixel: 640 x 480 needs 921600 bytes.
class FeedCamera : public CameraSource {
 public:
  explicit FeedCamera(std::unique_ptr<FrameSupply> supply) : supply_(std::move(supply)) {
    description_ = supply_->description();
  }
  bool Read(cv::Mat& bgr) override {
    if (!supply_->Take(bytes_, width_, height_, serial_)) return false;
    // A copy: the feed reuses the buffer for a later frame.
    cv::Mat(height_, width_, CV_8UC3, bytes_.data()).copyTo(bgr);
    return true;
  }
  double fps() const override { return 30; }
  bool live() const override { return true; }
  std::string failure() const override { return supply_->failure(); }
  void WaitForFrame() override { supply_->WaitForFrame(serial_, 20); }

 private:
  std::unique_ptr<FrameSupply> supply_;
  std::vector<uint8_t> bytes_;
  int width_ = 0, height_ = 0;
  uint64_t serial_ = 0;
};

// Set to a constant before dynamic initializers run, so a LinkCapture call made from another
// file's static initializer is not overwritten.
CaptureOpener linkedCapture = nullptr;

// Devices and video files go through the image library's capture module,
// which alone brings some two hundred libraries: it is opened only when
// one is asked for, from beside this library.
CaptureOpener Capture(std::string& error) {
  static std::string why;
  static const CaptureOpener open = []() -> CaptureOpener {
    if (linkedCapture) return linkedCapture;
    constexpr const char* kName = "libdailysteps-capture.so";
    std::string file = kName;
#ifndef __ANDROID__
    Dl_info info{};
    // Finds the file this function was loaded from and swaps its name: "/opt/app/libx.so" leads to
    // the capture library in "/opt/app/". Without a slash the bare name stays and dlopen searches
    // its usual places.
    if (dladdr(reinterpret_cast<void*>(&Capture), &info) != 0 && info.dli_fname) {
      const std::string self = info.dli_fname;
      const auto slash = self.rfind('/');
      if (slash != std::string::npos) file = self.substr(0, slash + 1) + kName;
    }
#endif
    // RTLD_NOW makes unresolved symbols fail here, where they can be reported. The handle is never
    // closed, since the cameras run code that lives in the library.
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      why = "camera capture cannot be loaded (" + std::string(e ? e : file) + ")";
      return nullptr;
    }
    auto found = reinterpret_cast<CaptureOpener>(dlsym(lib, "ds_capture_open"));
    if (!found) why = file + " is not this version's camera capture";
    return found;
  }();
  error = why;
  return open;
}

std::unique_ptr<CameraSource> OpenCaptured(const std::string& source, bool device, std::string& error) {
  const CaptureOpener open = Capture(error);
  if (!open) return nullptr;
  return std::unique_ptr<CameraSource>(open(source, device, error));
}

}  // namespace

void LinkCapture(CaptureOpener open) { linkedCapture = open; }

std::unique_ptr<CameraSource> CameraSource::FromSupply(std::unique_ptr<FrameSupply> supply) {
  return std::make_unique<FeedCamera>(std::move(supply));
}

std::unique_ptr<CameraSource> CameraSource::Open(const std::string& source, std::string& error) {
  namespace fs = std::filesystem;
  if (AllDigits(source)) {
#if defined(__linux__) && !defined(__ANDROID__)  // an app sees no /dev/video there
    std::error_code missing;
    // Checked first, so an absent device is reported without loading the capture library.
    if (!fs::exists("/dev/video" + source, missing)) {
      error = "no camera " + source;
      return nullptr;
    }
#endif
    return OpenCaptured(source, true, error);
  }
  std::error_code ec;
  if (fs::is_directory(source, ec)) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(source, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (e.is_regular_file() && (ext == ".jpg" || ext == ".jpeg" || ext == ".png")) files.push_back(e.path().string());
    }
    // Directory order is unspecified. The sort compares characters, so "10.png" plays before
    // "2.png".
    std::sort(files.begin(), files.end());
    if (files.empty()) {
      error = "no pictures in the folder '" + source + "'";
      return nullptr;
    }
    return std::make_unique<PictureFolderCamera>(std::move(files), "pictures in " + source);
  }
  if (!fs::is_regular_file(source, ec)) {
    error = "no video file '" + source + "'";
    return nullptr;
  }
  return OpenCaptured(source, false, error);
}

}  // namespace ds

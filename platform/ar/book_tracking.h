#pragma once
// The book's tracking as the rest of the engine sees it. Each frame (in the
// input phase, before any Update) it takes the newest camera result without
// waiting, and for every ImageTarget of the scene decides whether its page
// is recognised: found at once, lost after `lostAfterFrames` camera frames
// in a row without it (one bad frame does not flicker the content), at most
// two pages at a time. Without a camera, the simulated one says which pages
// are in view (`page N on|off` in scripts, keys 1-9 on the desktop) and
// places them in the middle of its picture.
//
// Camera pixels (y down, cameraSize()) fill the screen (scaled to cover it,
// centred); CameraToScreen/ScreenToCamera convert. Taps that no widget takes
// go through the inverse pose onto the recognised pages (Raycast).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ar/homography.h"
#include "platform/core/math.h"

namespace ds {

class CameraFeed;
class ImageTarget;
class Object;
class VisionPipeline;
struct VisionPose;

class BookTracking {
 public:
  static BookTracking& Get();
  int lostAfterFrames = 4;
  static constexpr int kMaxPages = 2;

  // Opens "N" (a camera device), a video file or a folder of pictures as the
  // camera. False with `error` when it cannot, and the simulated camera stays.
  bool OpenCamera(const std::string& camera, bool threaded, std::string& error);
  // Frames an outside producer pushes (an Android camera) as the camera.
  void OpenFeed(std::shared_ptr<CameraFeed> feed, bool threaded);
  void CloseCamera();  // back to the simulated camera
  // Why the camera asked for cannot be used (none opened, permission
  // refused, the feed failed); empty once a camera gives a frame. The book
  // tells the child to get the teacher while it is set.
  const std::string& cameraTrouble() const { return cameraTrouble_; }
  // Called when the book opens while no camera is in use (the first frame
  // with pages or the camera picture, and the book's Start): where the
  // camera must be asked for (Android's permission) the platform opens its
  // feed here, and the desktop opens the camera it was given, so the
  // recognition library is loaded when the book first needs it.
  std::function<void()> cameraWanted;
  void BookOpened();
  bool simulated() const { return !pipeline_; }
  std::string cameraName() const;
  // Keys 1-9 switch simulated pages (the desktop, while no camera is open).
  bool pageKeys = false;
  // Where page features are cached (empty: computed at every load).
  std::string cacheDir;

  // The camera picture behind everything (the book scene turns it on).
  bool cameraBackground = false;
  void SetCameraBackground(bool on) { cameraBackground = on; }
  // The newest camera picture: BGR rows; serial changes with each new frame.
  // Null data for the simulated camera.
  struct Picture {
    const unsigned char* bgr = nullptr;
    int width = 0, height = 0, stride = 0;
    uint64_t serial = 0;
  };
  Picture CameraPicture() const;
  Vector2 cameraSize() const;

  Vector2 CameraToScreen(Vector2 camera) const;
  Vector2 ScreenToCamera(Vector2 screen) const;
  // Page units of `t` -> screen pixels (y up), by its pose.
  Vector2 PageToScreen(const ImageTarget& t, Vector2 page) const;
  // The topmost object under a recognised page's content at a screen point.
  Object* Raycast(Vector2 screen);
  // Every object of a recognised page's content that takes hits (appended).
  void Hittables(std::vector<Object*>& out) const;

  const std::vector<ImageTarget*>& targets() const { return targets_; }
  // The frame step: take the newest result, update the targets.
  void Step(double dt);
  // Milliseconds the tracker took on the newest camera frame.
  double trackMs() const { return trackMs_; }

  // Used by ImageTarget.
  void Add(ImageTarget* t);
  void Remove(ImageTarget* t);

  void Reset();  // tests: simulated camera, no targets, defaults

 private:
  BookTracking();
  ~BookTracking();
  void StepSimulated();
  void SendPages();
  void Apply(const std::vector<VisionPose>& poses, uint64_t pageSet);
  void Keys();
  void Use(std::unique_ptr<VisionPipeline> pipeline);
  bool HasFrame() const;

  std::vector<ImageTarget*> targets_;
  std::unique_ptr<VisionPipeline> pipeline_;
  std::vector<std::string> pageSetPictures_;  // picture of each tracker page index
  uint64_t pageSetId_ = 0;
  bool pagesDirty_ = false;
  bool bookShown_ = false;  // the last frame had pages or the camera picture
  double trackMs_ = 0;
  std::string cameraTrouble_;
};

}  // namespace ds

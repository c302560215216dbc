#pragma once
// A printed page of the book in the scene. Its object is the page itself:
// a rect of the page's physical size (page units, y up, origin at the page's
// centre) that never moves; what is placed under it is drawn onto the page
// where the camera sees it. While the page is recognised the renderers,
// colliders and canvases under it are on; when it is lost they go off.
#include <string>

#include "platform/ar/homography.h"
#include "platform/core/math.h"
#include "platform/ui/offscreen_surface.h"

namespace ds {

class ImageTarget : public OffscreenSurface {
 public:
  std::string picture;     // content path of the page picture
  Vector2 size{210, 297};  // the printed page, in page units (millimetres)
  int page = 0;            // its number for the simulated camera (keys 1-9, `page N on`)

  bool found() const { return found_; }
  // Page units -> camera pixels (y down), valid while found.
  const Homography& pose() const { return pose_; }

  void Awake() override;
  void OnDestroy() override;

  // Used by the tracking.
  void SetFound(bool found);
  // Applies the state again to everything under it (content made after Awake).
  void Refresh();
  bool fresh = true;
  void SetPose(const Homography& h) { pose_ = h; }
  int missed = 0;  // camera frames in a row without the page

 private:
  bool found_ = true;  // so the first SetFound(false) switches everything off
  bool seen_ = false;
  Homography pose_;
};

}  // namespace ds

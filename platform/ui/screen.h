#pragma once
// The window's size in pixels. The front end (or the headless runner's
// --size) sets it; root canvases follow it.
namespace ds {

class Screen {
 public:
  static inline int width = 1920;
  static inline int height = 1080;
  // Sets the size (at least 1x1) and re-fits the root canvases at once.
  static void SetSize(int w, int h);
};

}  // namespace ds

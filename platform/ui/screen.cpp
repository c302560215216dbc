/*
 * Stores the new size before re-fitting the root canvases, which follow it.
 */
#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace ds {

void Screen::SetSize(int w, int h) {
  width = std::max(1, w);
  height = std::max(1, h);
  Canvas::RefreshRoots();
}

}  // namespace ds

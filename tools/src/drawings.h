#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace tools {

// Pictures the emoji font has no fitting glyph for, drawn with cairo in the
// emoji's flat style and at the emoji bitmap's proportions (136x128), so a
// recipe places them exactly like an emoji.
bool HasDrawing(const std::string& name);
std::vector<std::string> DrawingNames();

// The drawing at twice the emoji bitmap's size, premultiplied.
Canvas Drawing(const std::string& name);

}  // namespace tools

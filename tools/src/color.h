#pragma once

#include <string>

namespace tools {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

// "#RRGGBB" or "#RRGGBBAA"; throws std::runtime_error on anything else.
Color ParseColor(const std::string& text);

}  // namespace tools

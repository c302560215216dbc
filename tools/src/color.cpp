/*
 * Turns hex colour text into a Color with straight channels, throwing on malformed input.
 */
#include "color.h"

#include <stdexcept>

namespace tools {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    throw std::runtime_error("bad colour '" + text + "' (want #RRGGBB or #RRGGBBAA)");
  }
  // Alpha starts at 1, so the seven-character form is opaque; only a fourth digit pair overwrites
  // it.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour '" + text + "'");
    // "#FF8000" gives 1, 128 / 255 = 0.502 and 0.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace tools

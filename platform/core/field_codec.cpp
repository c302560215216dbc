/*
 * Parses a colour from hex text or a list of 3 or 4 numbers; `out` is written only on success.
 */
#include "platform/core/registry.h"

namespace ds::codec {

bool ReadColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // "#ff8000" gives 255, 128, 0 and the default alpha 255, so about (1, 0.502, 0, 1).
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      const std::string part = s.substr(1 + i * 2, 2);
      char* end = nullptr;
      v[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
      // Parsing stops at a character that is not hex, so "1g" fails here.
      if (end != part.c_str() + 2) return false;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

}  // namespace ds::codec

/*
 * Copies a text byte by byte for the log, escaping control characters and marking a cut with dots.
 */
#include "shell/log_text.h"

#include <cstdio>

namespace shell {

std::string LogText(const std::string& text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  // The limit is tested before each byte, so a four-character escape can pass it by three, and the
  // dots come on top.
  for (; i < text.size() && out.size() < maxBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) {
    // Do not end inside a UTF-8 sequence.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    // The lead byte goes too, even if its character was complete: a cut right after a three-byte
    // character drops that whole character.
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    out += "...";
  }
  return out;
}

}  // namespace shell

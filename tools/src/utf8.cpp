/*
 * Converts between UTF-32 code points and UTF-8 bytes, one code point at a time. Encoding picks
 * the sequence length from the value's size; decoding reads it from the lead byte's high bits and
 * throws when the bytes don't fit.
 */
#include "utf8.h"

#include <stdexcept>

namespace tools {

std::string EncodeUtf8(const std::u32string& codePoints) {
  std::string out;
  for (const char32_t c : codePoints) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // The lead byte takes the top bits and the next byte the low six: U+00E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      c = lead & 0x07;
    } else {
      throw std::runtime_error("malformed UTF-8");
    }
    // i + extra is the index of the sequence's last byte, so this check keeps the loop below
    // inside the text.
    if (i + extra >= text.size() && extra > 0) throw std::runtime_error("truncated UTF-8");
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw std::runtime_error("malformed UTF-8");
      // Each continuation byte appends six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    out += c;
    i += extra + 1;
  }
  return out;
}

}  // namespace tools

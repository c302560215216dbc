/*
 * Converts between UTF-8 bytes and code points, and edits strings by whole code points. Decode
 * does the strict checking, and AppendPrintable filters input through it. CountCodePoints and
 * PopBack only look for continuation bytes (10xxxxxx), so they do not validate.
 */
#include "platform/core/utf8.h"

#include <cstdint>
#include <cstdio>

namespace ds::utf8 {
namespace {

bool Printable(uint32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); }

}  // namespace

// Reads s[i] before any bounds check, so `i` must be below s.size(). `cp` may hold a partial value
// when 0 is returned.
size_t Decode(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // `min` rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

int CountCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int AppendPrintable(std::string& out, std::string_view in, int limit) {
  int added = 0;
  size_t i = 0;
  while (i < in.size() && (limit < 0 || added < limit)) {
    uint32_t cp = 0;
    const size_t n = Decode(in, i, cp);
    if (n == 0) {
      // Skips a single byte, so a valid sequence right after a broken one is still found.
      ++i;
      continue;
    }
    if (Printable(cp)) {
      out.append(in.substr(i, n));
      ++added;
    }
    i += n;
  }
  return added;
}

void Append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+4E00 gives E4 B8 80: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Describe(uint32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string out = std::string(code) + " '";
  // An unprintable code point leaves the quotes empty, keeping control characters out of the
  // message.
  if (Printable(cp)) Append(out, cp);
  return out + "'";
}

bool DrawsNoGlyph(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

bool PopBack(std::string& s) {
  if (s.empty()) return false;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  // With no lead byte, `i` stops at 0 and the whole string goes.
  s.erase(i);
  return true;
}

}  // namespace ds::utf8

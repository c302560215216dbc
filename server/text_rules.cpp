/*
 * Checks raw bytes to decide whether a text may go into an account field or serve as an
 * idempotency key. The functions hold no state. IsUtf8 decodes each character strictly, while the
 * control and separator checks only look for byte patterns, so FitsAccountText joins them and
 * stops at the first that fails.
 */
#include "server/text_rules.h"

namespace dsserver {

bool TextRules::IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra and must exist: "\xE4\xB8" needs index 2 but
    // has size 2, so it fails here.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), surrogates and values past
    // U+10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool TextRules::HasControl(std::string_view s) {
  // The bytes must be unsigned: as signed char, those from 0x80 up would be negative and count as
  // control bytes.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

bool TextRules::HasLineSeparator(std::string_view s) {
  return s.find("\xC2\x85") != std::string_view::npos || s.find("\xE2\x80\xA8") != std::string_view::npos ||
         s.find("\xE2\x80\xA9") != std::string_view::npos;
}

bool TextRules::FitsAccountText(std::string_view s) {
  return !s.empty() && IsUtf8(s) && !HasControl(s) && !HasLineSeparator(s) && s.find('|') == std::string_view::npos &&
         s.find(',') == std::string_view::npos;
}

bool TextRules::IsIdempotencyKey(std::string_view s) {
  if (s.empty() || s.size() > 200) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

}  // namespace dsserver

#pragma once
// Small UTF-8 helpers for typed and shown text.
#include <string>
#include <string_view>

#include <cstdint>

namespace ds::utf8 {

// Length of the well-formed sequence at s[i] and its code point; 0 when the
// bytes there are malformed (an overlong form, a surrogate, past U+10FFFF).
size_t Decode(std::string_view s, size_t i, uint32_t& cp);

int CountCodePoints(std::string_view s);
// Appends the well-formed, printable code points of `in` to `out`, at most
// `limit` of them (negative: no limit). Malformed bytes and control
// characters are dropped. Returns how many were appended.
int AppendPrintable(std::string& out, std::string_view in, int limit);
// Appends the code point (U+0000..U+10FFFF, no surrogate) as UTF-8.
void Append(std::string& out, uint32_t cp);
// "U+4E00 '一'": a character named in a message.
std::string Describe(uint32_t cp);
// Controls, joiners, variation selectors, the keycap mark, tags: marks that
// change how their neighbours draw and need no glyph of their own.
bool DrawsNoGlyph(uint32_t cp);
// Removes the last code point; false when `s` was empty.
bool PopBack(std::string& s);

}  // namespace ds::utf8

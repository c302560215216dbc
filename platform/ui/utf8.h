#pragma once
// Small UTF-8 helpers for typed text.
#include <string>
#include <string_view>

namespace ds::utf8 {

int CountCodePoints(std::string_view s);
// Appends the well-formed, printable code points of `in` to `out`, at most
// `limit` of them (negative: no limit). Malformed bytes and control
// characters are dropped. Returns how many were appended.
int AppendPrintable(std::string& out, std::string_view in, int limit);
// Removes the last code point; false when `s` was empty.
bool PopBack(std::string& s);

}  // namespace ds::utf8

#pragma once
// Checks on texts that end up in replies, records and the records listing.
#include <string_view>

namespace dsserver {

class TextRules {
 public:
  static bool IsUtf8(std::string_view s);
  // Any byte below 0x20 or 0x7F (line breaks would split a listed record).
  static bool HasControl(std::string_view s);
  // U+0085, U+2028 or U+2029: line breaks to many readers of a listing.
  static bool HasLineSeparator(std::string_view s);
  // Usable in a record field: UTF-8 without control bytes, line separators
  // or "," (the field separator).
  static bool FitsRecordField(std::string_view s) {
    return IsUtf8(s) && !HasControl(s) && !HasLineSeparator(s) && s.find(',') == std::string_view::npos;
  }
  // Usable as a student number or a display name: non-empty UTF-8 without
  // control bytes, "|" (the login reply's separator) or ",".
  static bool FitsAccountText(std::string_view s);
  // An Idempotency-Key: 1 to 200 visible ASCII characters.
  static bool IsIdempotencyKey(std::string_view s);
};

}  // namespace dsserver

/*
 * Splits record text into fields and formats seconds without regard to the locale.
 */
#include "shell/record_text.h"

#include <charconv>

namespace shell {

// "a,,b" gives "a", "" and "b"; an empty text gives one empty piece, so the result is never empty.
std::vector<std::string> CutAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    pieces.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return pieces;
    from = comma + 1;
  }
}

std::string SecondsText(float seconds) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::general, 7);
  return std::string(buf, res.ptr);
}

}  // namespace shell

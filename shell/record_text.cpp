#include "shell/record_text.h"

#include <charconv>

namespace shell {

std::string SecondsText(float seconds) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::general, 7);
  return std::string(buf, res.ptr);
}

}  // namespace shell

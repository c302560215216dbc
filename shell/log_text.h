#pragma once
// Server texts as they go into the debug log: one line, bounded.
#include <string>

namespace shell {

// Control characters become \xNN and anything past `maxBytes` is cut, so an
// error page or a stray line break never floods or splits the log.
std::string LogText(const std::string& text, size_t maxBytes = 300);

}  // namespace shell

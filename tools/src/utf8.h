#pragma once

#include <string>

namespace tools {

std::string EncodeUtf8(const std::u32string& codePoints);
// Throws std::runtime_error on malformed input.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace tools

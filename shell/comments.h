#pragma once
// The comment texts of a game's result screen. Authored record.
#include <string>
#include <vector>

namespace General {

struct Comments {
  std::vector<std::string> comments;
};

}  // namespace General

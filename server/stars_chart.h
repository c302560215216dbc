#pragma once
// The stars of a student's records over time, one line per game, drawn as
// SVG on the server (no script on the page).
#include <string>
#include <vector>

#include "server/database.h"

namespace dsserver {

class StarsChart {
 public:
  // Records oldest first. Empty text when there is nothing to draw.
  static std::string Svg(const std::vector<StoredRecord>& records);
};

}  // namespace dsserver

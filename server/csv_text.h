#pragma once
// Cells and rows of the teacher's CSV export, as a spreadsheet reads them.
#include <string>
#include <string_view>
#include <vector>

namespace dsserver {

class CsvText {
 public:
  // One cell: quoted when it holds a quote, a comma or a line break; a
  // cell a spreadsheet would run as a formula gets a leading "'".
  static std::string Cell(std::string_view value);
  // The cells joined by commas, ended by CRLF.
  static std::string Row(const std::vector<std::string_view>& cells);
};

}  // namespace dsserver

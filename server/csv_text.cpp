#include "server/csv_text.h"

namespace dsserver {

std::string CsvText::Cell(std::string_view value) {
  // Tab and carriage return first are read as formulas by some
  // spreadsheets too.
  const bool formula = !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
  std::string shown = formula ? "'" : "";
  shown += value;
  if (shown.find_first_of("\",\r\n") == std::string::npos) return shown;
  std::string out = "\"";
  for (char c : shown) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvText::Row(const std::vector<std::string_view>& cells) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + Cell(cells[i]);
  return row + "\r\n";
}

}  // namespace dsserver

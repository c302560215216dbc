// The teacher's CSV export as a spreadsheet reads it: quoting keeps every
// cell in its place, and no cell runs as a formula.
#include "server/csv_text.h"

#include <gtest/gtest.h>

namespace {

using dsserver::CsvText;

// Reads one CSV row the way a spreadsheet does (quoted cells may hold
// commas, quotes doubled, and line breaks).
std::vector<std::string> ReadRow(const std::string& text) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cells.back() += text[++i];
      else if (c == '"') quoted = false;
      else cells.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else if (c == '\r' && text.compare(i, 2, "\r\n") == 0 && i + 2 == text.size()) {
      break;
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

struct CellCase {
  const char* value;
  const char* written;  // the cell in the file
  const char* read;     // what a spreadsheet shows
};

const CellCase kCells[] = {
    {"G01", "G01", "G01"},
    {"", "", ""},
    {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\"", "'=HYPERLINK(\"http://x\")"},
    {"=1+2", "'=1+2", "'=1+2"},
    {"+1", "'+1", "'+1"},
    {"-3", "'-3", "'-3"},
    {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
    {"\t=1", "'\t=1", "'\t=1"},
    {"a=1", "a=1", "a=1"},  // only the first character counts
    {"say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
    {"\"", "\"\"\"\"", "\""},
    {"0:1:T,extra", "\"0:1:T,extra\"", "0:1:T,extra"},
    {"two\nlines", "\"two\nlines\"", "two\nlines"},
    {"cr\rlf\r\n", "\"cr\rlf\r\n\"", "cr\rlf\r\n"},
    {"陳小美", "陳小美", "陳小美"},
    {"李家傑，「好」", "李家傑，「好」", "李家傑，「好」"},  // full-width punctuation is not CSV's
    {"=陳, \"小\"", "\"'=陳, \"\"小\"\"\"", "'=陳, \"小\""},
};

TEST(CsvTextTest, EachCellIsQuotedAndGuardedAsNeeded) {
  for (const auto& c : kCells) {
    EXPECT_EQ(CsvText::Cell(c.value), c.written) << "value: " << c.value;
    EXPECT_EQ(ReadRow(CsvText::Cell(c.value) + "\r\n"), std::vector<std::string>{c.read}) << "value: " << c.value;
  }
}

TEST(CsvTextTest, ARowOfAwkwardCellsReadsBackCellForCell) {
  std::vector<std::string_view> cells;
  std::vector<std::string> read;
  for (const auto& c : kCells) {
    cells.push_back(c.value);
    read.push_back(c.read);
  }
  const std::string row = CsvText::Row(cells);
  ASSERT_EQ(row.substr(row.size() - 2), "\r\n");
  EXPECT_EQ(ReadRow(row), read);
}

}  // namespace

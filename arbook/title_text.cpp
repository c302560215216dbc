/*
 * Cuts the title text in two stages with one helper: carriage returns give chapter lines, then
 * commas give step titles.
 */
#include "arbook/title_text.h"

#include <algorithm>

namespace arbook {

namespace {
// Empty pieces are kept: "a,,b" gives three and "a," gives two. Empty text gives one empty piece,
// so the result has a front element, which ChapterLines relies on.
std::vector<std::string> Cut(std::string_view text, char at) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t to = text.find(at, from);
    out.emplace_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) break;
    from = to + 1;
  }
  return out;
}
}  // namespace

std::vector<std::string> ChapterLines(std::string_view text, bool* savedWrong) {
  const bool wrong = text.find('\n') != std::string_view::npos && text.find('\r') == std::string_view::npos;
  if (savedWrong) *savedWrong = wrong;
  if (wrong) return {};
  std::vector<std::string> lines = Cut(text, '\r');
  std::string& first = lines.front();
  first.erase(std::remove(first.begin(), first.end(), '\n'), first.end());
  return lines;
}

std::vector<std::string> StepTitles(std::string_view line) { return Cut(line, ','); }

}  // namespace arbook

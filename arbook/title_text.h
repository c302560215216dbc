#pragma once
// The chapter and step titles of the text "MyTitleText": chapter lines end at
// carriage returns, step titles are cut at ",". Nothing is trimmed except
// the line feeds of the first chapter line, so a text saved with CR LF line
// ends gives every later chapter's first title a leading line feed.
#include <string>
#include <string_view>
#include <vector>

namespace arbook {

inline constexpr const char* kTitleText = "MyTitleText";

// The chapter lines. A text with line feeds but no carriage return was
// saved with the wrong line ends: it gives no chapter lines (`savedWrong`
// says so), so every chapter reads as missing rather than as one long line.
std::vector<std::string> ChapterLines(std::string_view text, bool* savedWrong = nullptr);
// A chapter line cut at ","; an empty title counts as a step.
std::vector<std::string> StepTitles(std::string_view line);

}  // namespace arbook

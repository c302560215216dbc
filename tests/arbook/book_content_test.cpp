// The book's content rules, each message with its place, on a small broken book.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arbook/title_text.h"
#include "platform/content/content_check.h"

namespace {

TEST(BookContent, BrokenTitlesAndChaptersAreNamedWithTheirPlace) {
  const std::string dir = DS_FIXTURES "/arbook/broken";
  const std::string at = dir + "/scenes/AR.json: ";
  std::vector<std::string> got = ds::CheckContent(dir);
  const std::vector<std::string> want = {
      at + "Book: ARController: texts/MyTitleText.txt: a line ends without a carriage return (line 2)",
      at + "Page1: VisionAR.Followobj: ChapterController.chapterAudio: 1 narration clips for the 2 steps of chapter 1",
      at + "Page2: VisionAR.Followobj: ChapterController.chapaterNo: chapter 3 has no line in texts/MyTitleText.txt "
           "(2 lines)",
      at + "Page3: VisionAR.Followobj: no chapter content",
  };
  for (const auto& w : want)
    EXPECT_NE(std::find(got.begin(), got.end(), w), got.end()) << "missing: " << w;
}

TEST(BookContent, TitlesAreCutAtCarriageReturnsAndCommas) {
  struct Row {
    std::string text;
    std::vector<std::string> lines;
    bool wrong;
  };
  const Row rows[] = {
      {"a,b,c\r\nd,e\r\n", {"a,b,c", "\nd,e", "\n"}, false},  // CR LF: later lines keep the line feed
      {"a\n,b\rc", {"a,b", "c"}, false},                     // line feeds go from the first line only
      {"a,b\nc,d\n", {}, true},                               // line feeds only: no chapters
      {"", {""}, false},
  };
  for (const Row& r : rows) {
    bool wrong = false;
    EXPECT_EQ(arbook::ChapterLines(r.text, &wrong), r.lines) << r.text;
    EXPECT_EQ(wrong, r.wrong) << r.text;
  }
  EXPECT_EQ(arbook::StepTitles("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
}

}  // namespace

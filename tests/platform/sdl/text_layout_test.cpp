#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/code_points.h"
#include "platform/backend/sdl/text_layout.h"

namespace {

// Every code point 1 unit wide, emoji 1.5: enough to place the breaks.
float Units(ds::TextFont font, std::string_view s) {
  // Decode() returns how many bytes it used, which moves the loop on by whole characters.
  float n = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    i += ds::codepoints::Decode(s, i, cp);
    // The joiner and the emoji selector have no width of their own. Three people joined into a
    // family measure 3 * 1.5 = 4.5.
    if (cp != 0x200D && cp != 0xFE0F) n += 1;
  }
  return font == ds::TextFont::Emoji ? n * 1.5f : n;
}

std::vector<std::string> Lines(const std::string& text, float wrap) {
  std::vector<std::string> out;
  // A wrap width of 0 means no wrapping; only line breaks in the text then start a new line.
  for (const auto& l : ds::TextLayout::Break(text, wrap, Units)) out.push_back(l.Joined());
  return out;
}

using V = std::vector<std::string>;

TEST(TextLayout, BreaksLinesWhereReadersExpect) {
  struct Case {
    const char* what;
    std::string text;
    float wrap;
    V lines;
  };
  // Widths count characters. In the comma case 先攞牙刷 fills all 4 units and the comma would begin
  // the next line, so 刷 moves down with it: 先攞牙, then 刷，再擠.
  const std::vector<Case> cases = {
      {"CJK breaks between any two characters", "今日我哋學刷牙", 3, {"今日我", "哋學刷", "牙"}},
      {"a comma never starts a line", "先攞牙刷，再擠牙膏", 4, {"先攞牙", "刷，再擠", "牙膏"}},
      {"a full stop and a closing quote stay together", "佢話「好」。再見", 4, {"佢話", "「好」。", "再見"}},
      {"an exclamation mark stays with its word", "做得好！加油", 3, {"做得", "好！加", "油"}},
      {"ASCII closing marks too", "好!好?好,好.", 1, {"好!", "好?", "好,", "好."}},
      {"an opening bracket never ends a line", "我哋（大家）去", 3, {"我哋", "（大", "家）去"}},
      {"Latin words break at spaces", "brush your teeth", 11, {"brush your", "teeth"}},
      {"a word wider than the line is cut", "abcdefgh", 3, {"abc", "def", "gh"}},
      {"mixed Latin and CJK", "用 toothbrush 刷", 6, {"用", "toothb", "rush 刷"}},
      {"line breaks always break", "一\n二\r\n三", 0, {"一", "二", "三"}},
      {"an empty line is kept", "上\n\n下", 0, {"上", "", "下"}},
      {"no wrap keeps one long line", "今日我哋學刷牙", 0, {"今日我哋學刷牙"}},
      {"trailing spaces do not push a break", "ab cd", 2, {"ab", "cd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.what;
}

TEST(TextLayout, NoLineStartsWithClosingPunctuation) {
  const std::string text = "今日我哋學刷牙：先攞牙刷，再擠少少牙膏，跟住慢慢刷，上下左右都要刷乾淨！刷完記得漱口。好嗎？「係呀」、「好」；";
  // Tries many widths on one text full of punctuation, so that the break falls next to each kind
  // of mark at some width.
  for (float wrap = 2; wrap <= 12; wrap += 1)
    for (const auto& line : Lines(text, wrap)) {
      // Fatal, because the first character is decoded next and an empty line has none.
      ASSERT_FALSE(line.empty());
      uint32_t first = 0;
      ds::codepoints::Decode(line, 0, first);
      EXPECT_FALSE(ds::codepoints::IsClosingPunctuation(first)) << "wrap " << wrap << ": " << line;
    }
}

TEST(TextLayout, EmojiAreRunsOfTheirOwnAndNeverSplit) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<ds::TextFont, std::string>> runs;
  };
  using F = ds::TextFont;
  const std::vector<Case> cases = {
      {"plain text is one run", "你好 abc", {{F::Main, "你好 abc"}}},
      {"an emoji between words", "好👍呀", {{F::Main, "好"}, {F::Emoji, "👍"}, {F::Main, "呀"}}},
      {"the emoji selector makes a heart an emoji", "❤️愛", {{F::Emoji, "❤️"}, {F::Main, "愛"}}},
      {"a heart without it stays text", "❤愛", {{F::Main, "❤愛"}}},
      {"a family joined by ZWJ is one emoji", "👨‍👩‍👧", {{F::Emoji, "👨‍👩‍👧"}}},
      {"a skin tone joins its hand", "👍🏽ok", {{F::Emoji, "👍🏽"}, {F::Main, "ok"}}},
      {"a flag is a pair of regional letters", "🇭🇰香港", {{F::Emoji, "🇭🇰"}, {F::Main, "香港"}}},
      {"a keycap", "1️⃣號", {{F::Emoji, "1️⃣"}, {F::Main, "號"}}},
      {"digits stay text", "123", {{F::Main, "123"}}},
  };
  for (const auto& c : cases) {
    const auto runs = ds::TextLayout::Runs(c.text);
    std::vector<std::pair<ds::TextFont, std::string>> got;
    // Compares the bytes as well as the font, so joiners, selectors and skin tones must stay in
    // the run of their emoji.
    for (const auto& r : runs) got.emplace_back(r.font, r.utf8);
    EXPECT_EQ(got, c.runs) << c.what;
  }
  // A narrow line never cuts a joined emoji.
  EXPECT_EQ(Lines("👨‍👩‍👧👍", 1), (V{"👨‍👩‍👧", "👍"}));
}

TEST(TextLayout, PiecesAreMeasuredAndPlaced) {
  // Widths are 1, 1.5 and 1, so the pieces start at 0, 1 and 2.5 and the line ends at 3.5.
  const auto lines = ds::TextLayout::Break("好👍呀 ", 0, Units);
  // Both sizes are fatal checks, since the pieces are indexed below.
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pieces.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 1);
  EXPECT_FLOAT_EQ(lines[0].pieces[1].width, 1.5f);
  EXPECT_FLOAT_EQ(lines[0].pieces[2].x, 2.5f);
  EXPECT_FLOAT_EQ(lines[0].width, 3.5f);  // the trailing space does not count
}

TEST(TextLayout, MalformedBytesDoNotStopTheText) {
  // The bytes FF and FE never occur in valid UTF-8. They must come through unchanged, with the
  // text after them intact.
  const std::string bad = std::string("好") + "\xff\xfe" + "呀";
  const auto lines = ds::TextLayout::Break(bad, 0, Units);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Joined(), bad);
}

}  // namespace

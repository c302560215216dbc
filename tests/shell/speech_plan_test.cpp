// How a text is cut into clips: on a small index, so each case shows its rule.
#include <gtest/gtest.h>

#include "shell/speech_plan.h"

namespace {

using shell::SpeechPlan;
using Words = std::vector<std::string>;

// From two to four digits, the thousands and hundreds are spoken digit by digit with their unit,
// and what is below one hundred is one clip: 9999 gives 九 千 九 百 九十九. A round 100 is a single clip,
// yet 1000 takes two.
TEST(SpeechPlan, NumbersAreReadAsWordsOfTheNumberClips) {
  struct Case {
    const char* digits;
    // Set when the number counts things: a lone 2 then becomes 兩, while 12 stays 十二.
    bool counts;
    Words words;
  };
  const Case cases[] = {
      {"0", false, {"零"}},
      {"2", false, {"二"}},
      {"2", true, {"兩"}},
      {"12", true, {"十二"}},
      {"10", false, {"十"}},
      {"47", false, {"四十七"}},
      {"100", false, {"一百"}},
      {"105", false, {"一", "百", "零", "五"}},
      {"115", false, {"一", "百", "一", "十五"}},
      {"250", false, {"二", "百", "五十"}},
      {"1000", false, {"一", "千"}},
      {"1020", true, {"一", "千", "零", "二十"}},
      {"9999", false, {"九", "千", "九", "百", "九十九"}},
      {"1.5", false, {"一", "點", "五"}},
      {"10.0.0.1", false, {"一", "零", "點", "零", "點", "零", "點", "一"}},
      {"12345", false, {"一", "二", "三", "四", "五"}},
      {"007", false, {"零", "零", "七"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeechPlan::NumberWords(c.digits, c.counts), c.words) << c.digits;
}

TEST(SpeechPlan, ATextIsSaidWholeByLineOrClipByClip) {
  std::map<std::string, std::string> index;
  // Only the keys matter here, since plans are compared by text. 膏 has no entry, so taking 刷牙
  // first would strand it; 刷 plus 牙膏 covers everything.
  for (const char* t : {"你好", "再見", "你得到", "粒星！", "三", "二", "兩", "加", "等於", "一", "零", "五",
                        "用戶:", "大", "刷牙", "刷", "牙膏", "學生編號:", "四季時裝 Show", "秒"})
    index[t] = "x.wav";
  struct Case {
    const char* what;
    const char* text;
    // quiet goes into Make; clips and missing are what must come out.
    Words quiet, clips, missing;
  };
  // Repeats are dropped for whole lines only: 你好 twice within one line is said twice.
  const Case cases[] = {
      {"whole", "你好", {}, {"你好"}, {}},
      {"line by line, a repeated line once", "你好\n再見\n你好", {}, {"你好", "再見"}, {}},
      {"a template's parts and its number", "你得到3粒星！", {}, {"你得到", "三", "粒星！"}, {}},
      {"two of something", "你得到2粒星！", {}, {"你得到", "兩", "粒星！"}, {}},
      {"the teacher gate's sum", "2 + 3 = ？", {}, {"二", "加", "三", "等於"}, {}},
      {"an id digit by digit", "學生編號: 20150", {}, {"學生編號:", "二", "零", "一", "五", "零"}, {}},
      {"letters are not said", "學生編號: S1", {}, {"學生編號:", "一"}, {}},
      {"a typed name is left out", "用戶: 陳大文", {"陳大文"}, {"用戶:"}, {}},
      {"any other text without a clip is missing", "用戶: 陳大文", {}, {"用戶:", "大"}, {"陳", "文"}},
      {"the fewest clips that cover all, not the longest first", "刷牙膏", {}, {"刷", "牙膏"}, {}},
      {"a clip that holds letters", "四季時裝 Show 5 秒", {}, {"四季時裝 Show", "五", "秒"}, {}},
      {"a missing run is named once", "你好嗎嗎！你好", {}, {"你好", "你好"}, {"嗎嗎"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SpeechPlan plan = SpeechPlan::Make(c.text, index, c.quiet);
    EXPECT_EQ(plan.clips, c.clips);
    EXPECT_EQ(plan.missing, c.missing);
  }
}

}  // namespace

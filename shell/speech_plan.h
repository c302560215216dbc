#pragma once
// How a text is said with the clips of sounds/speech/index.json: the whole
// text if it has a clip, else line by line, else clip by clip: a template's
// fixed parts, numbers read with the number words (0..100, 百, 千, 零, 點;
// 兩 for a count of two before a measure word; a long digit string such as
// an id digit by digit), "+" and "=" as 加 and 等於. Punctuation, spaces and
// text without a Chinese character (an address, a server's words) are not
// said; neither are the quiet texts (a typed name). Every other character
// without a clip is missing.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct SpeechPlan {
  std::vector<std::string> clips;    // the index's texts, in the order said
  std::vector<std::string> missing;  // runs of text that have no clip

  static SpeechPlan Make(std::string_view text, const std::map<std::string, std::string>& index,
                         const std::vector<std::string>& quiet = {});
  // The words a run of digits is read as ("25" -> 二十五; "2" before 粒 -> 兩).
  static std::vector<std::string> NumberWords(std::string_view digits, bool countsSomething);
};

}  // namespace shell

#pragma once
// What the three answer-log records share: the running log text, the right
// answers per level, and the small text rules their entries are written by.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace General {
struct Item;
}

namespace selection {

struct AnswerLog {
  std::string logString;     // entries appended so far, each ending in "|"
  std::vector<int> starNum;  // right answers of the last entry per level

  virtual ~AnswerLog() = default;
  // Fresh zeros for every level; the log text stays.
  void Initiate(int totalLevel);
  void ClearLogString() { logString.clear(); }

 protected:
  // starNum[levelNum] = right, when the level has a place (the games keep
  // it in range; a stray index leaves a log line and no write).
  void SetStars(int levelNum, int right);
  // The entry of a pick list (the searches and the wardrobe): the picked
  // names separated by single spaces; right = picks marked in isAnswer.
  void LogPicks(int levelNum, const std::vector<std::shared_ptr<General::Item>>& items,
                const std::vector<bool>& isAnswer, const std::string& correctAnswerStr, const std::vector<int>& picks,
                float completeTime, int maxScore);
};

// Every `c` at the end of `text` removed.
void TrimEnd(std::string& text, char c);
// right × maxScore / picks in 32-bit integers, truncated; 0 without picks.
int Score(int right, int picks, int maxScore);
// Element i of a flag list, false where the list is too short.
inline bool Flag(const std::vector<bool>& flags, int i) {
  return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<size_t>(i)];
}
// The tail of every entry: ",correct,seconds,score|".
void AppendTail(std::string& log, std::string_view correct, float seconds, int score);

}  // namespace selection

/*
 * Builds the text log of the selection games and keeps the right answers per level. Initiate has
 * to size starNum before entries are logged; LogPicks then appends an entry and stores its count
 * through SetStars. The free functions hold the text, score and validation rules that the records
 * share.
 */
#include "games/selection/answer_log.h"

#include "games/selection/level_text.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "shell/record_text.h"

namespace selection {

namespace {
const auto reg = ds::Register<AnswerLog>("AnswerLog")
                     .Field("logString", &AnswerLog::logString)
                     .Field("starNum", &AnswerLog::starNum);
}  // namespace

// A negative total gives an empty list, not a huge size from the cast.
void AnswerLog::Initiate(int totalLevel) { starNum.assign(static_cast<size_t>(totalLevel > 0 ? totalLevel : 0), 0); }

void AnswerLog::SetStars(int levelNum, int right) {
  if (levelNum >= 0 && levelNum < static_cast<int>(starNum.size())) {
    starNum[static_cast<size_t>(levelNum)] = right;
    return;
  }
  ds::Debug::Log("answer log: no star count for level " + std::to_string(levelNum) + " (Initiate gave " +
                 std::to_string(starNum.size()) + ")");
}

// For level 2 with picks hat and coat, of which hat is right, and a maxScore of 100, the entry
// reads "2,hat coat,hat," then the seconds and "50|".
void AnswerLog::LogPicks(int levelNum, const std::vector<std::shared_ptr<General::Item>>& items,
                         const std::vector<bool>& isAnswer, const std::string& correctAnswerStr,
                         const std::vector<int>& picks, float completeTime, int maxScore) {
  logString.append(std::to_string(levelNum)).append(",");
  int right = 0;
  for (const int id : picks) {
    logString.append(NameAt(items, id)).append(" ");
    if (Flag(isAnswer, id)) ++right;
  }
  // Drops the space after the last name; without picks the comma after the level stays.
  TrimEnd(logString, ' ');
  const int score = Score(right, static_cast<int>(picks.size()), maxScore);
  AppendTail(logString, correctAnswerStr, completeTime, score);
  SetStars(levelNum, right);
}

void TrimEnd(std::string& text, char c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

// Rounds down: 2 right of 3 picks at 100 gives 66.
int Score(int right, int picks, int maxScore) {
  if (picks == 0) return 0;
  // 64-bit product: a big authored maxScore must not overflow before the cut.
  return static_cast<int>(static_cast<int64_t>(right) * maxScore / picks);
}

void AppendTail(std::string& log, std::string_view correct, float seconds, int score) {
  log.append(",").append(correct).append(",").append(shell::SecondsText(seconds));
  log.append(",").append(std::to_string(score)).append("|");
}

// A longer list passes, as Flag never reads the surplus.
void CheckFlags(const std::vector<bool>& flags, size_t items, const std::string& at, std::vector<std::string>& out) {
  if (flags.size() < items)
    out.push_back(at + ": " + std::to_string(flags.size()) + " entries for " + std::to_string(items) +
                  " items (one per item)");
}

// Splits at the first ": ", so "hardLevels[0].items: x" becomes field "hardLevels[0].items" and
// message "x"; text without it goes to the prefix alone.
void Report(const std::vector<std::string>& problems, ds::Validation& v, const std::string& prefix) {
  for (const auto& p : problems) {
    const size_t colon = p.find(": ");
    if (colon == std::string::npos)
      v.Error(prefix, p);
    else
      v.Error(prefix + p.substr(0, colon), p.substr(colon + 2));
  }
}

}  // namespace selection

/*
 * Appends one level's placements to the log string inherited from AnswerLog, then adds the score
 * tail and sets the level's stars.
 */
#include "games/selection/tg_answers.h"

#include "games/selection/children.h"
#include "games/selection/level_text.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace ToiletGame {

namespace {
const auto reg = ds::Register<TGAnswers>("TGAnswers").Base<selection::AnswerLog>();
}  // namespace

// The gents list comes before the ladies list, though the log writes ladies first; both have the
// same type, so swapped arguments would still compile.
void TGAnswers::LogAnswers(int levelNum, const TGLevels::EachLevel& levelData, const std::vector<int>& itemInGents,
                           const std::vector<int>& itemsInLadies, float completeTime, int maxScore) {
  using selection::TrimEnd;
  logString.append(std::to_string(levelNum)).append(",Ladies:");
  // An id without an item adds an empty name: in the middle it leaves "A++B", at the end the trim
  // removes it.
  for (const int id : itemsInLadies) logString.append(selection::NameAt(levelData.items, id)).append("+");
  TrimEnd(logString, '+');
  ds::Debug::Log(logString);
  logString.append(" Gents:");
  for (const int id : itemInGents) logString.append(selection::NameAt(levelData.items, id)).append("+");
  TrimEnd(logString, '+');
  // This must follow the '+' trim, which uncovers any space ending the last name.
  TrimEnd(logString, ' ');

  int right = 0;
  for (const int id : itemsInLadies) right += selection::Flag(levelData.isCorrect, id) ? 1 : 0;
  for (const int id : itemInGents) right += selection::Flag(levelData.isCorrect, id) ? 1 : 0;
  // With two right among three picks, Score gets 2 and 3, while SetStars gets just the 2.
  const int picks = static_cast<int>(itemsInLadies.size() + itemInGents.size());
  selection::AppendTail(logString, levelData.correctAnswerStr, completeTime, selection::Score(right, picks, maxScore));
  SetStars(levelNum, right);
}

}  // namespace ToiletGame

/*
 * Passes a treasure level's items, answer flags and correct-answer text, together with the child's
 * picks, time and score limit, to the shared log's LogPicks.
 */
#include "games/selection/ft_answers.h"

#include "platform/core/registry.h"

namespace FindTreasure {

namespace {
const auto reg = ds::Register<FTAnswers>("FTAnswers").Base<selection::AnswerLog>();
}  // namespace

void FTAnswers::LogAnswers(int levelNum, const FTLevels::EachLevel& levelData, const std::vector<int>& selection,
                           float completeTime, int maxScore) {
  LogPicks(levelNum, levelData.items, levelData.isAnswer, levelData.correctAnswerStr, selection, completeTime,
           maxScore);
}

}  // namespace FindTreasure

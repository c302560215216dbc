/*
 * Logs a confirmed wardrobe level by passing its items, flags and answer text to the shared
 * LogPicks.
 */
#include "games/selection/cc_answers.h"

#include "platform/core/registry.h"

namespace ChangeClothes {

namespace {
// The base brings in logString and starNum, registered with AnswerLog.
const auto reg = ds::Register<CCAnswers>("CCAnswers").Base<selection::AnswerLog>();
}  // namespace

void CCAnswers::LogAnswers(int levelNum, const CCLevels::EachLevel& levelData, const std::vector<int>& selection,
                           float completeTime, int maxScore) {
  LogPicks(levelNum, levelData.items, levelData.isAnswer, levelData.correctAnswerStr, selection, completeTime,
           maxScore);
}

}  // namespace ChangeClothes

#pragma once
// The toilet queue's answer log: one entry per confirmed level
// ("level,Ladies:A+C Gents:B,correct text,seconds,score|") and the children
// in the right queue per level. Authored record that code writes into.
#include <vector>

#include "games/selection/answer_log.h"
#include "games/selection/tg_levels.h"

namespace ToiletGame {

struct TGAnswers : selection::AnswerLog {
  // The gents' list comes first here and last in the text.
  void LogAnswers(int levelNum, const TGLevels::EachLevel& levelData, const std::vector<int>& itemInGents,
                  const std::vector<int>& itemsInLadies, float completeTime, int maxScore);
};

}  // namespace ToiletGame

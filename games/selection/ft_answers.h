#pragma once
// The treasure search's answer log: one entry per confirmed level
// ("level,picked names,correct names,seconds,score|") and the right picks
// per level. Authored record that code writes into.
#include <vector>

#include "games/selection/answer_log.h"
#include "games/selection/ft_levels.h"

namespace FindTreasure {

struct FTAnswers : selection::AnswerLog {
  void LogAnswers(int levelNum, const FTLevels::EachLevel& levelData, const std::vector<int>& selection,
                  float completeTime, int maxScore);
};

}  // namespace FindTreasure

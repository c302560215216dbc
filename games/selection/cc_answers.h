#pragma once
// The wardrobe selection's answer log, written like the treasure search's:
// "level,picked names,correct names,seconds,score|" per confirmed level.
// Authored record that code writes into.
#include <vector>

#include "games/selection/answer_log.h"
#include "games/selection/cc_levels.h"

namespace ChangeClothes {

struct CCAnswers : selection::AnswerLog {
  void LogAnswers(int levelNum, const CCLevels::EachLevel& levelData, const std::vector<int>& selection,
                  float completeTime, int maxScore);
};

}  // namespace ChangeClothes

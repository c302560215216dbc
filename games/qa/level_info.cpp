/*
 * Registers the holder and, on start, copies its level's girls and shoes.
 */
#include "games/qa/level_info.h"

namespace {
const auto reg = ds::Register<LevelInfo>("LevelInfo").Field("level", &LevelInfo::level);
}  // namespace

void LevelInfo::Start() {
  if (!level) return;
  questionGirls = level->questionGirls;
  answers = level->answers;
}

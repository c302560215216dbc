/*
 * Registers the holder and, on start, copies its level's two lists, if it has a level.
 */
#include "games/qa/get_off_game_level_info.h"

namespace {
const auto reg = ds::Register<GetOffGameLevelInfo>("GetOffGameLevelInfo").Field("level", &GetOffGameLevelInfo::level);
}  // namespace

void GetOffGameLevelInfo::Start() {
  if (!level) return;
  questions = level->questions;
  answers = level->answers;
}

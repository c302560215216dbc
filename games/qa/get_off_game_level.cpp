#include "games/qa/get_off_game_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {
const auto sceneryReg = ds::Register<Scenery>("Scenery")
                            .Field("name", &Scenery::name)
                            .Field("image", &Scenery::image)
                            .Field("answerNo", &Scenery::answerNo);
const auto levelReg = ds::Register<GetOffGameLevel>("GetOffGameLevel")
                          .Field("number", &GetOffGameLevel::number)
                          .Field("questions", &GetOffGameLevel::questions)
                          .Field("answers", &GetOffGameLevel::answers);
}  // namespace

std::string GetOffGameLevelFault(const GetOffGameLevel& level) {
  if (level.questions.empty()) return "questions: needs at least one place";
  if (level.answers.size() < 2) return "answers: needs at least two places";
  for (size_t i = 0; i < level.questions.size(); ++i)
    if (!level.questions[i]) return "questions[" + std::to_string(i) + "]: no place";
  for (size_t i = 0; i < level.answers.size(); ++i)
    if (!level.answers[i]) return "answers[" + std::to_string(i) + "]: no place";
  for (size_t i = 0; i < level.questions.size(); ++i) {
    bool passes = false;
    for (const auto& a : level.answers) passes = passes || a->name == level.questions[i]->name;
    if (!passes) return "questions[" + std::to_string(i) + "]: '" + level.questions[i]->name + "' never passes the window";
  }
  return {};
}

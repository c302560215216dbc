/*
 * Registers the place and level records and holds the rules a level has to meet.
 * CheckGetOffGameLevel reports each fault to the Validation it is given. The registry receives it
 * through Validate, while GetOffGameLevelFault runs the same function with a collector that keeps
 * one message, so both apply the same rules.
 */
#include "games/qa/get_off_game_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {

void CheckScenery(const Scenery& s, ds::Validation& v) {
  if (s.name.empty()) v.Error("name", "a place without a name");
  if (!s.image) v.Error("image", "a place without a picture");
}

const auto sceneryReg = ds::Register<Scenery>("Scenery")
                            .Field("name", &Scenery::name)
                            .Field("image", &Scenery::image)
                            .Field("answerNo", &Scenery::answerNo)
                            .Validate(CheckScenery);
const auto levelReg = ds::Register<GetOffGameLevel>("GetOffGameLevel")
                          .Field("number", &GetOffGameLevel::number)
                          .Field("questions", &GetOffGameLevel::questions)
                          .Field("answers", &GetOffGameLevel::answers)
                          .Validate(CheckGetOffGameLevel);

// Later calls find `text` filled and leave it alone. An empty level gives "questions: a level
// needs at least one place to ask", and the fault about its answers that follows is dropped.
class FirstFault : public ds::Validation {
 public:
  void Error(const std::string& field, const std::string& message) override {
    if (text.empty()) text = field + ": " + message;
  }
  std::string text;
};

}  // namespace

void CheckGetOffGameLevel(const GetOffGameLevel& level, ds::Validation& v) {
  if (level.questions.empty()) v.Error("questions", "a level needs at least one place to ask");
  if (level.answers.size() < 2)
    v.Error("answers", std::to_string(level.answers.size()) + " passing pictures; a level needs at least two");
  for (size_t i = 0; i < level.answers.size(); ++i)
    if (!level.answers[i]) v.Error("answers[" + std::to_string(i) + "]", "no place");
  for (size_t i = 0; i < level.questions.size(); ++i) {
    const auto& q = level.questions[i];
    if (!q) {
      v.Error("questions[" + std::to_string(i) + "]", "no place");
      // A null question has no name to compare; the questions after it are still checked.
      continue;
    }
    bool passes = false;
    // Places match by name, not by pointer, so two separate records with equal names count as the
    // same stop. Null answers are skipped here because the loop above has reported them.
    for (const auto& a : level.answers) passes = passes || (a && a->name == q->name);
    if (!passes) v.Error("questions[" + std::to_string(i) + "]", "'" + q->name + "' never passes the window");
  }
}

std::string GetOffGameLevelFault(const GetOffGameLevel& level) {
  FirstFault f;
  CheckGetOffGameLevel(level, f);
  return f.text;
}

/*
 * Registers the girl, shoe and level records, each with its own check. The girl and shoe checks
 * look at one record alone, while the level check works across both lists and joins girls to shoes
 * by name. A fault is reported and checking goes on, so one run can list several.
 */
#include "games/qa/shoe_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {

void CheckGirl(const Girl& g, ds::Validation& v) {
  // The three tests are independent, so one girl can give up to three messages.
  if (g.clothName.empty()) v.Error("clothName", "a girl without an outfit name");
  if (g.correctShoeName.empty()) v.Error("correctShoeName", "names no shoe");
  if (!g.image) v.Error("image", "a girl without a picture");
}

void CheckShoe(const Shoe& s, ds::Validation& v) {
  if (s.name.empty()) v.Error("name", "a shoe without a name");
  if (!s.image) v.Error("image", "a shoe without a picture");
}

// A level can be played to the end: girls, a shoe for each, and the shoe
// every girl needs among those offered.
void CheckLevel(const Level& level, ds::Validation& v) {
  if (level.questionGirls.empty()) v.Error("questionGirls", "a level without girls");
  // Compares list lengths, null entries included: two shoes and three girls give "2 shoes for 3
  // girls".
  if (level.answers.size() < level.questionGirls.size())
    v.Error("answers", std::to_string(level.answers.size()) + " shoes for " +
                           std::to_string(level.questionGirls.size()) + " girls");
  for (size_t i = 0; i < level.answers.size(); ++i)
    if (!level.answers[i]) v.Error("answers[" + std::to_string(i) + "]", "no shoe");
  for (size_t i = 0; i < level.questionGirls.size(); ++i) {
    const auto& g = level.questionGirls[i];
    // Built before the null test because both messages below use it; the second girl is
    // "questionGirls[1]".
    const std::string at = "questionGirls[" + std::to_string(i) + "]";
    if (!g) {
      v.Error(at, "no girl");
      // A null girl has no shoe name to look up; the girls after her are still checked.
      continue;
    }
    bool offered = false;
    // One shoe of the right name is enough. Null shoes are skipped here because the loop above has
    // reported them.
    for (const auto& s : level.answers) offered = offered || (s && s->name == g->correctShoeName);
    if (!offered) v.Error(at, "her shoe '" + g->correctShoeName + "' is not among the level's shoes");
  }
}

const auto girlReg = ds::Register<Girl>("Girl")
                         .Field("clothName", &Girl::clothName)
                         .Field("correctShoeName", &Girl::correctShoeName)
                         .Field("image", &Girl::image)
                         .Field("answerNo", &Girl::answerNo)
                         .Validate(CheckGirl);
const auto shoeReg = ds::Register<Shoe>("Shoe")
                         .Field("name", &Shoe::name)
                         .Field("image", &Shoe::image)
                         .Field("answerNo", &Shoe::answerNo)
                         .Validate(CheckShoe);
const auto levelReg = ds::Register<Level>("Level")
                          .Field("number", &Level::number)
                          .Field("questionGirls", &Level::questionGirls)
                          .Field("answers", &Level::answers)
                          .Validate(CheckLevel);
}  // namespace

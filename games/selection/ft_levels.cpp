/*
 * Derives the answer text of the levels and looks for faults in the authored data. CheckValid
 * rewrites correctAnswerStr from the flags. Problems covers the record as a whole and feeds the
 * registry's validation, while SearchProblems looks at one level with the demands of the treasure
 * search, whose controller asks it before play. Both only collect messages and change nothing.
 */
#include "games/selection/ft_levels.h"

#include "games/selection/level_text.h"
#include "platform/ui/sprite.h"
#include "shell/item.h"

namespace FindTreasure {

namespace {
using L = FTLevels::EachLevel;
const auto regLevel = ds::Register<L>("FTLevels.EachLevel", ds::TypeInfo::Kind::Struct)
                          .Field("items", &L::items)
                          .Field("background", &L::background)
                          .Field("isAnswer", &L::isAnswer)
                          .Field("anwserNumber", &L::anwserNumber)
                          .Field("correctAnswerStr", &L::correctAnswerStr)
                          .Field("questionStr", &L::questionStr);
const auto reg = ds::Register<FTLevels>("FTLevels")
                     .Field("levels", &FTLevels::levels)
                     .Validate([](const FTLevels& r, ds::Validation& v) { selection::Report(r.Problems(), v); });
}  // namespace

void FTLevels::CheckValid() {
  for (EachLevel& level : levels) {
    // Cleared first because the names are appended; a second call would otherwise double them.
    level.correctAnswerStr.clear();
    selection::AppendNames(
        level.correctAnswerStr, level.items, [&](int j) { return selection::Flag(level.isAnswer, j); }, '+');
  }
}

std::vector<std::string> FTLevels::Problems() const {
  std::vector<std::string> out;
  for (size_t k = 0; k < levels.size(); ++k) {
    const EachLevel& l = levels[k];
    const std::string at = "levels[" + std::to_string(k) + "].";
    // A level without items passes here and is turned down by SearchProblems instead.
    selection::CheckItems(l.items, at + "items", out, /*emptyIsFine=*/true);
    selection::CheckFlags(l.isAnswer, l.items.size(), at + "isAnswer", out);
    if (l.anwserNumber < 0) out.push_back(at + "anwserNumber: " + std::to_string(l.anwserNumber) + " is below 0");
  }
  return out;
}

std::vector<std::string> FTLevels::SearchProblems(int k) const {
  std::vector<std::string> out;
  // Everything further down indexes the level, so a missing one ends the check here.
  if (k < 0 || k >= static_cast<int>(levels.size())) {
    out.push_back("levels: no level " + std::to_string(k) + " (the record has " + std::to_string(levels.size()) + ")");
    return out;
  }
  const EachLevel& l = levels[static_cast<size_t>(k)];
  const std::string at = "levels[" + std::to_string(k) + "].";
  if (l.items.empty()) out.push_back(at + "items: the level has no items");
  const int n = static_cast<int>(l.items.size());
  int answers = 0, lastAnswer = -1;
  // Items are walked in rising order, so lastAnswer ends up as the highest answer id.
  for (int j = 0; j < n; ++j)
    if (selection::Flag(l.isAnswer, j)) ++answers, lastAnswer = j;
  if (answers == 0) out.push_back(at + "isAnswer: the level has no answer");
  // At most one fault of the pick count is reported. With 5 items, answers 0 and 3 and 3 picks,
  // the first two tests pass, but 3 >= 3 fails the last: the controller's record places a right
  // pick at its own id, and 3 picks only have places 0 to 2.
  if (l.anwserNumber < 1 || l.anwserNumber > n)
    out.push_back(at + "anwserNumber: " + std::to_string(l.anwserNumber) + " picks cannot be made from " +
                  std::to_string(n) + " items (the confirm button would never work)");
  else if (answers > l.anwserNumber)
    out.push_back(at + "anwserNumber: " + std::to_string(l.anwserNumber) + " picks, but " + std::to_string(answers) +
                  " items are answers");
  else if (lastAnswer >= l.anwserNumber)
    out.push_back(at + "isAnswer[" + std::to_string(lastAnswer) + "]: an answer must come before item " +
                  std::to_string(l.anwserNumber) + " (answers first, distractors after)");
  if (l.questionStr.empty()) out.push_back(at + "questionStr: empty");
  return out;
}

}  // namespace FindTreasure

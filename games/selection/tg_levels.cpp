/*
 * Registers the level record, rebuilds the parts of it that play writes into, and lists the faults
 * that keep a level from being played. The game controller reads the faults first and then has the
 * derived parts rebuilt.
 */
#include "games/selection/tg_levels.h"

#include "games/selection/children.h"
#include "games/selection/level_text.h"
#include "platform/ui/sprite.h"

namespace ToiletGame {

namespace {
using L = TGLevels::EachLevel;
const auto regLevel = ds::Register<L>("TGLevels.EachLevel", ds::TypeInfo::Kind::Struct)
                          .Field("useAltImage", &L::useAltImage)
                          .Field("items", &L::items)
                          .Field("gentsIcon", &L::gentsIcon)
                          .Field("ladiesIcon", &L::ladiesIcon)
                          .Field("isCorrect", &L::isCorrect)
                          .Field("correctAnswerStr", &L::correctAnswerStr)
                          .Field("questionStr", &L::questionStr);
const auto reg = ds::Register<TGLevels>("TGLevels")
                     .Field("levels", &TGLevels::levels)
                     .Validate([](const TGLevels& r, ds::Validation& v) { selection::Report(r.Problems(), v); });

bool IsGirl(const L& l, int j) {
  const auto& c = l.items[static_cast<size_t>(j)];
  return c && c->isGirlOrBoy;
}
// Not simply the opposite of IsGirl: an empty item is neither, so it is named in neither list.
bool IsBoy(const L& l, int j) {
  const auto& c = l.items[static_cast<size_t>(j)];
  return c && !c->isGirlOrBoy;
}
}  // namespace

void TGLevels::CheckValid() {
  for (EachLevel& l : levels) {
    // All flags start as false, so verdicts from an earlier play of the same record do not carry
    // over.
    l.isCorrect.assign(l.items.size(), false);
    l.correctAnswerStr = "Ladies:";
    selection::AppendNames(
        l.correctAnswerStr, l.items, [&](int j) { return IsGirl(l, j); }, '+');
    l.correctAnswerStr += " Gents:";
    selection::AppendNames(
        l.correctAnswerStr, l.items, [&](int j) { return IsBoy(l, j); }, '+');
  }
}

std::vector<std::string> TGLevels::Problems() const {
  std::vector<std::string> out;
  for (size_t k = 0; k < levels.size(); ++k) {
    const EachLevel& l = levels[k];
    // The controller's Start searches for exactly this prefix to pick out the faults of its own
    // level. If the format changes here alone, a faulty level would count as playable.
    const std::string at = "levels[" + std::to_string(k) + "].";
    selection::CheckItems(l.items, at + "items", out);
    if (l.items.size() > 9)
      out.push_back(at + "items: " + std::to_string(l.items.size()) + " children; the comment shows at most 9 stars");
    if (l.gentsIcon.empty()) out.push_back(at + "gentsIcon: no sign for the gents' toilet");
    // Extra ladies' signs are accepted, since the index is drawn from the gents' list: 2 gents'
    // and 3 ladies' signs pass, 3 and 2 do not.
    if (l.ladiesIcon.size() < l.gentsIcon.size())
      out.push_back(at + "ladiesIcon: " + std::to_string(l.ladiesIcon.size()) + " signs for " +
                    std::to_string(l.gentsIcon.size()) + " gents' signs (they pair by index)");
    selection::CheckItems(l.gentsIcon, at + "gentsIcon", out, true);
    selection::CheckItems(l.ladiesIcon, at + "ladiesIcon", out, true);
    if (l.questionStr.empty()) out.push_back(at + "questionStr: empty");
  }
  return out;
}

}  // namespace ToiletGame

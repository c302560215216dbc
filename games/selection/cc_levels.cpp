/*
 * Registers the weather-game levels, derives their answer text and checks the authored data.
 * CheckValid rewrites correctAnswerStr from the items and flags, while Problems changes nothing
 * and feeds the validator through selection::Report.
 */
#include "games/selection/cc_levels.h"

#include "games/selection/level_text.h"
#include "platform/ui/sprite.h"

namespace ChangeClothes {

namespace {
using L = CCLevels::EachLevel;
const auto regLevel = ds::Register<L>("CCLevels.EachLevel", ds::TypeInfo::Kind::Struct)
                          .Field("items", &L::items)
                          .Field("weather", &L::weather)
                          .Field("isAnswer", &L::isAnswer)
                          .Field("itemNumber", &L::itemNumber)
                          .Field("anwserNumber", &L::anwserNumber)
                          .Field("correctAnswerStr", &L::correctAnswerStr)
                          .Field("questionStr", &L::questionStr);
const auto reg = ds::Register<CCLevels>("CCLevels")
                     .Field("easyLevels", &CCLevels::easyLevels)
                     .Field("hardLevels", &CCLevels::hardLevels)
                     .Validate([](const CCLevels& r, ds::Validation& v) { selection::Report(r.Problems(), v); });

// Clears the text first, so repeated calls do not pile up names. Items hat, coat, boots flagged
// true, false, true give "hat/boots"; an item without a flag counts as no answer.
void Derive(std::vector<L>& list) {
  for (L& l : list) {
    l.correctAnswerStr.clear();
    selection::AppendNames(
        l.correctAnswerStr, l.items, [&](int j) { return selection::Flag(l.isAnswer, j); }, '/');
  }
}

void Check(const std::vector<L>& list, const std::string& name, std::vector<std::string>& out) {
  for (size_t k = 0; k < list.size(); ++k) {
    const L& l = list[k];
    // Report splits at the colon that follows the field name, so each fault starts with a path
    // such as "easyLevels[1].".
    const std::string at = name + "[" + std::to_string(k) + "].";
    selection::CheckItems(l.items, at + "items", out);
    selection::CheckFlags(l.isAnswer, l.items.size(), at + "isAnswer", out);
    if (!l.weather) out.push_back(at + "weather: no weather item");
    const int n = static_cast<int>(l.items.size());
    // Both counts may run from 0 to the number of items: with 3 items, 3 passes and 4 is reported.
    if (l.itemNumber < 0 || l.itemNumber > n)
      out.push_back(at + "itemNumber: " + std::to_string(l.itemNumber) + " of " + std::to_string(n) + " items");
    if (l.anwserNumber < 0 || l.anwserNumber > n)
      out.push_back(at + "anwserNumber: " + std::to_string(l.anwserNumber) + " picks from " + std::to_string(n) +
                    " items");
  }
}
}  // namespace

// Needs to run again after items or flags change, or the answer text goes stale.
void CCLevels::CheckValid() {
  Derive(easyLevels);
  Derive(hardLevels);
}

std::vector<std::string> CCLevels::Problems() const {
  std::vector<std::string> out;
  Check(easyLevels, "easyLevels", out);
  Check(hardLevels, "hardLevels", out);
  return out;
}

}  // namespace ChangeClothes

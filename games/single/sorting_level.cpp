/*
 * Registers the routine record under its field names and checks its content. The check ties the
 * two parallel lists together: the pictures set the number of steps, and the comma-joined texts
 * must cut into exactly as many pieces.
 */
#include "games/single/sorting_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"
#include "platform/core/utf8.h"
#include "shell/record_text.h"

namespace {

// What the game can show: one row of slots and cards, and a caption of two
// lines of seven characters on each card.
constexpr size_t kMinSteps = 2, kMaxSteps = 8;
constexpr int kMaxCaption = 14;

void Check(const SortingLevel& level, ds::Validation& v) {
  if (level.title.empty()) v.Error("title", "a routine without a title");
  const size_t n = level.sprites.size();
  if (n < kMinSteps || n > kMaxSteps)
    v.Error("sprites", std::to_string(n) + " pictures; a routine has " + std::to_string(kMinSteps) + " to " +
                           std::to_string(kMaxSteps) + " steps");
  // Commas only separate steps, so one inside a step's text splits it in two and shows up as a
  // count mismatch.
  const auto texts = shell::CutAtCommas(level.itemList);
  if (texts.size() != n)
    v.Error("itemList", std::to_string(texts.size()) + " step texts for " + std::to_string(n) + " pictures");
  for (size_t i = 0; i < texts.size(); ++i) {
    // Length is counted in characters, not bytes: fourteen Chinese characters usually take 42
    // bytes in UTF-8, yet still fit the card.
    if (texts[i].empty()) v.Error("itemList", "step " + std::to_string(i + 1) + " has no text");
    else if (ds::utf8::CountCodePoints(texts[i]) > kMaxCaption)
      v.Error("itemList", "step " + std::to_string(i + 1) + " '" + texts[i] + "' is longer than " +
                              std::to_string(kMaxCaption) + " characters (two lines on its card)");
  }
}

const auto reg = ds::Register<SortingLevel>("SortingLevel")
                     .Field("title", &SortingLevel::title)
                     .Field("rule", &SortingLevel::rule)
                     .Field("Resultmsg", &SortingLevel::Resultmsg)
                     .Field("itemList", &SortingLevel::itemList)
                     .Field("sprites", &SortingLevel::sprites)
                     .Validate(Check);
}  // namespace

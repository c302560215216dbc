#pragma once
// The levels of the weather games: clothing items, the weather, which items
// suit it, how many are laid out and picked, the question. The
// correct-answer text is derived, never authored. Authored record, read by
// the wardrobe selection and the dress-for-the-weather drag game.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace General {
struct Item;
}

namespace ChangeClothes {

struct CCLevels {
  struct EachLevel : ds::ValueStruct {
    std::vector<std::shared_ptr<General::Item>> items;
    std::shared_ptr<General::Item> weather;  // name holds 熱, 凍 or 涼
    std::vector<bool> isAnswer;              // by item
    int itemNumber = 0;                      // how many are laid out
    int anwserNumber = 0;                    // how many the child picks
    std::string correctAnswerStr;            // CheckValid: answer names joined by "/"
    std::string questionStr;
  };

  std::vector<EachLevel> easyLevels = std::vector<EachLevel>(2);
  std::vector<EachLevel> hardLevels = std::vector<EachLevel>(2);

  void CheckValid();
  // Faults every user of the record would trip on, one line each, naming
  // the field ("hardLevels[0].isAnswer: ..."); empty when sound.
  std::vector<std::string> Problems() const;
};

}  // namespace ChangeClothes

#pragma once
// The levels of a treasure search (and of the food-ordering game): pictured
// items, which of them are answers, how many to pick, the question. The
// correct-answer text is derived, never authored. Authored record.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace ds {
struct Sprite;
}
namespace General {
struct Item;
}

namespace FindTreasure {

struct FTLevels {
  struct EachLevel : ds::ValueStruct {
    std::vector<std::shared_ptr<General::Item>> items;  // index = item id
    std::shared_ptr<ds::Sprite> background;
    std::vector<bool> isAnswer;    // by item id
    int anwserNumber = 0;          // how many the child picks
    std::string correctAnswerStr;  // CheckValid: answer names joined by "+"
    std::string questionStr;
  };

  std::vector<EachLevel> levels = std::vector<EachLevel>(2);

  void CheckValid();
  // Faults every user of the record would trip on, one line each, naming
  // the field ("levels[1].isAnswer: ..."); empty when sound.
  std::vector<std::string> Problems() const;
  // What the treasure search further needs of level k: answers, a pick
  // count it can reach, the answers before the distractors, a question.
  std::vector<std::string> SearchProblems(int k) const;
};

}  // namespace FindTreasure

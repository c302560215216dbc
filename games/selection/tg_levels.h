#pragma once
// The levels of the toilet queue: the children to file, the candidate
// toilet signs, the question. `isCorrect` and the correct-answer text are
// rebuilt by CheckValid on every start. Authored record.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace General {
struct Item;
}

namespace ToiletGame {

struct Children;

struct TGLevels {
  struct EachLevel : ds::ValueStruct {
    bool useAltImage = false;
    std::vector<std::shared_ptr<Children>> items;
    std::vector<std::shared_ptr<General::Item>> gentsIcon;
    std::vector<std::shared_ptr<General::Item>> ladiesIcon;  // paired with gentsIcon by index
    std::vector<bool> isCorrect;                             // by child; written in play
    std::string correctAnswerStr;
    std::string questionStr;
  };

  std::vector<EachLevel> levels = std::vector<EachLevel>(2);  // 0 easy, 1 hard

  void CheckValid();
  // Faults that would stop a level being played, one line each, naming the
  // field; empty when sound.
  std::vector<std::string> Problems() const;
};

}  // namespace ToiletGame

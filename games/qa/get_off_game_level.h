#pragma once
// Authored records of the minibus games: a place (its name, its picture with
// the name on a sign, its number in records) and a level of places asked and
// places passing the window. Also read by the minibus journey game.
#include <memory>
#include <string>
#include <vector>

namespace ds {
struct Sprite;
}

struct Scenery {
  std::string name;  // a question and a window picture match when equal
  std::shared_ptr<ds::Sprite> image;
  int answerNo = 0;
};

struct GetOffGameLevel {
  int number = 0;
  std::vector<std::shared_ptr<Scenery>> questions;  // one per question, in the order asked
  std::vector<std::shared_ptr<Scenery>> answers;    // passing the window in this order; at least two
};

namespace ds {
class Validation;
}

// The rules of a playable level (also run by --check-content): at least one
// question and two passing pictures, every question passes the window.
void CheckGetOffGameLevel(const GetOffGameLevel& level, ds::Validation& v);
// The first fault of those rules ("questions: ..."), or empty when playable.
std::string GetOffGameLevelFault(const GetOffGameLevel& level);

#pragma once
// Authored records of the shoe-matching game: a girl in an outfit, a shoe,
// and a level of girls and the shoes offered.
#include <memory>
#include <string>
#include <vector>

namespace ds {
struct Sprite;
}

struct Girl {
  std::string clothName;
  std::string correctShoeName;  // the `name` of the shoe that goes with the outfit
  std::shared_ptr<ds::Sprite> image;
  int answerNo = 0;
};

struct Shoe {
  std::string name;
  std::shared_ptr<ds::Sprite> image;
  int answerNo = 0;
};

struct Level {
  int number = 0;
  std::vector<std::shared_ptr<Girl>> questionGirls;
  std::vector<std::shared_ptr<Shoe>> answers;  // at least as many as girls
};

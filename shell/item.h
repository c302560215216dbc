#pragma once
// One pictured thing of a level, in the games where the child picks or
// places things. Authored record, shared by every level that lists it.
#include <memory>
#include <string>

namespace ds {
struct Sprite;
}

namespace General {

struct Item {
  std::string name;
  std::shared_ptr<ds::Sprite> image;
  bool correct = false;  // the one field code writes (the wardrobe game)
  int sorting = 1;
  int answerNo = 0;
  virtual ~Item() = default;  // records extend it (the queue game's children)
};

}  // namespace General

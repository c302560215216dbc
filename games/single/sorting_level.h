#pragma once
// One routine of the step-card game: its texts and the pictures of its steps
// in the correct order. Authored record.
#include <memory>
#include <string>
#include <vector>

namespace ds {
struct Sprite;
}

struct SortingLevel {
  std::string title;
  std::string rule;
  std::string Resultmsg;  // every "*" becomes the number of stars
  std::string itemList;   // step texts in order, joined by ","
  std::vector<std::shared_ptr<ds::Sprite>> sprites;  // their count is the number of steps
};

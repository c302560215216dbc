#pragma once
// The steps, items and places a child (or a class) most often got wrong,
// in words, counted over sound plays: what a teacher practises next.
#include <map>
#include <string>
#include <vector>

#include "server/results.h"

namespace dsserver {

struct Mistake {
  std::string gameId;
  std::string what;  // GameCatalogue::Mistakes' phrase
  int times = 0;
  int plays = 0;     // how often the game was played in the same plays
  std::map<std::string, int> byStudent;  // student id -> times
};

class MistakeTally {
 public:
  // Most often first; ties by game, then phrase. At most `most` entries.
  static std::vector<Mistake> Count(const std::vector<Play>& plays, size_t most = 10);
};

}  // namespace dsserver

#pragma once
// One routine's results week by week for one child, drawn as SVG on the
// server: the best stars (as a share of the most the game gives) of the
// step activity and of the routine's game, and under each week how often
// each was played and its fastest time.
#include <map>
#include <string>
#include <vector>

#include "server/results.h"

namespace dsserver {

class RoutineChart {
 public:
  struct Week {
    int plays = 0;
    int bestStars = -1, bestMost = 0;
    std::map<std::string, double> fastest;  // by how it was played: a switch's seconds are not a drag's
    double BestShare() const { return bestMost > 0 ? static_cast<double>(bestStars) / bestMost : 0; }
  };
  // Game id -> week start -> the week's results.
  using Weeks = std::map<std::string, std::map<long long, Week>>;
  static Weeks ByWeek(const std::vector<Play>& plays);
  // The chart of `routine` over the weeks from `first` to `last` (week
  // starts); empty text when the routine was not played in them. A game's
  // times are those of the way it was played most often.
  static std::string Svg(int routine, const Weeks& weeks, long long first, long long last);
};

}  // namespace dsserver

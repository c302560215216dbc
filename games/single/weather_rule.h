#pragma once
// How the drag game reads a weather and judges the warmth worn: the
// weather by the words in its name (熱 before 凍 before 涼), the total of
// the worn items' `sorting` against the weather's band.
#include <string_view>

namespace ChangeClothes {

struct WeatherRule {
  int code = 0;          // 0 hot (or unknown), 1 cool, 2 cold: written in the record
  int model = 0;         // `sorting` of the level's model item
  int advice = 3;        // index of the advice comment
  bool known = false;    // an unknown weather is never answered right

  static WeatherRule Of(std::string_view weatherName);
  // Hot: total < 2; cool: total = 2; cold: total > 2.
  bool Suits(int total) const;
};

// The worn total as the record writes it: 1 and 2 as they are, anything
// else below 3 as 0, 3 or more as 3.
int LoggedTotal(int total);

}  // namespace ChangeClothes

/*
 * Picks a warmth band from the words in a weather name, then checks a worn total against it.
 */
#include "games/single/weather_rule.h"

namespace ChangeClothes {

WeatherRule WeatherRule::Of(std::string_view name) {
  if (name.find("熱") != std::string_view::npos) return {0, 1, 3, true};
  if (name.find("凍") != std::string_view::npos) return {2, 4, 5, true};
  if (name.find("涼") != std::string_view::npos) return {1, 2, 4, true};
  return {0, 0, 3, false};
}

bool WeatherRule::Suits(int total) const {
  if (!known) return false;
  if (code == 0) return total < 2;
  if (code == 1) return total == 2;
  return total > 2;
}

int LoggedTotal(int total) {
  // Negative totals fall to 0, so -1 gives 0 while 5 gives 3.
  if (total == 1 || total == 2) return total;
  return total < 3 ? 0 : 3;
}

}  // namespace ChangeClothes

/*
 * Tallies wrong answers by game and phrase in one pass over the plays, counts each game's plays
 * beside them, then joins, ranks and cuts the result.
 */
#include "server/mistake_tally.h"

#include <algorithm>

#include "server/game_catalogue.h"

namespace dsserver {

std::vector<Mistake> MistakeTally::Count(const std::vector<Play>& plays, size_t most) {
  std::map<std::pair<std::string, std::string>, Mistake> found;
  std::map<std::string, int> playsOf;
  for (const auto& p : plays) {
    ++playsOf[p.gameId];
    for (const auto& what : GameCatalogue::Mistakes(p.record->record)) {
      Mistake& m = found[{p.gameId, what}];
      m.gameId = p.gameId;
      m.what = what;
      ++m.times;
      ++m.byStudent[p.studentId];
    }
  }
  std::vector<Mistake> out;
  for (auto& [key, m] : found) {
    m.plays = playsOf[m.gameId];
    out.push_back(std::move(m));
  }
  // The map hands over its entries by game, then phrase; a stable sort keeps that order among
  // equal counts.
  std::stable_sort(out.begin(), out.end(), [](const Mistake& a, const Mistake& b) { return a.times > b.times; });
  if (out.size() > most) out.resize(most);
  return out;
}

}  // namespace dsserver

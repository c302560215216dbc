#pragma once
// What the teacher's pages say about a game record: the game's name from
// its id, its level, and its answer detail in words.
#include <string>
#include <vector>

#include "server/database.h"

namespace dsserver {

class GameCatalogue {
 public:
  // The name shown in the app's menu; the id itself for an unknown one.
  static std::string Name(const std::string& gameId);
  static bool Known(const std::string& gameId);
  // The level's name as the child saw it (容易 / 困難); the field itself
  // for one the game does not have.
  static std::string Level(const std::string& gameId, const std::string& level);
  // The most stars the game gives at that level; -1 when unknown.
  static int MostStars(const std::string& gameId, const std::string& level);
  // The answer detail in sentences naming what the child saw (steps,
  // items, garments, shoes, places, children), one per entry, and a
  // summary first where the game has one (which steps were out of order).
  static std::vector<std::string> Explain(const Record& r);
  // Why a stored record looks wrong (unknown game or level, a score or
  // time that is no number, more stars than the game gives, a detail not
  // in the entry form or naming what the game does not have); empty when
  // sound. Such a record is listed, never charted.
  static std::vector<std::string> Doubts(const Record& r, bool knownStudent);
  // What the child got wrong in a record, one phrase per wrong answer
  // naming the step, item, weather, girl, child or destination ("「漱口」放錯
  // 次序"), for counting which ones come back.
  static std::vector<std::string> Mistakes(const Record& r);

  // The nine routines in the menu's order (1 to 9): the menu's title, and
  // the games played for it: the step activity, then the mini-game where
  // it writes a record.
  static constexpr int kRoutines = 9;
  static std::string RoutineTitle(int routine);
  static std::vector<std::string> RoutineGames(int routine);
  static int RoutineOf(const std::string& gameId);  // 0: none
};

}  // namespace dsserver

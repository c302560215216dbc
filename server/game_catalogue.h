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
  // "容易" / "困難", or the level number where a game counts levels.
  static std::string Level(const std::string& gameId, const std::string& level);
  // The answer detail in sentences, one per entry, and a summary first
  // where the game has one (which steps were out of order).
  static std::vector<std::string> Explain(const std::string& gameId, const std::string& data);
  // Why a stored record looks wrong (unknown game, a level, score or time
  // that is no number, detail not in the entry form); empty when sound.
  static std::vector<std::string> Doubts(const Record& r, bool knownStudent);
};

}  // namespace dsserver

#pragma once
// What the games' record files (content/records, built into the server)
// say about the numbers in a game record: the names the child saw for each
// step, item, garment, shoe, place and child, and the most stars each game
// gives at each level.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dsserver {

class AnswerContent {
 public:
  // One level as the record's `level` field names it.
  struct Level {
    std::string name;   // 容易 / 困難
    int mostStars = 0;
    int entries = 0;    // answer entries a whole game writes
    std::vector<long> questions;  // the minibus destinations, stage by stage
    int signPairs = 0;            // the toilet queue's sign pairs
  };
  struct Game {
    std::map<std::string, Level> levels;
    std::vector<std::string> steps;         // the step games, in the right order
    std::map<long, std::string> things;     // answerNo -> name: items, shoes, places, children
    std::map<long, std::string> askers;     // the shoe game's girls: answerNo -> outfit
    std::map<long, bool> girls;             // the toilet queue: answerNo -> a girl
  };

  static const AnswerContent& Get();
  const Game* Find(const std::string& gameId) const;
  // Why the built-in files could not be read; empty when they were.
  const std::string& Problem() const { return problem_; }

 private:
  AnswerContent();
  std::map<std::string, Game> games_;
  std::string problem_;
};

}  // namespace dsserver

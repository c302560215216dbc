#pragma once
// The one way a game makes its result line: game id, student number, level,
// score, time, detail. The id comes from the menu's table by the context's
// realid; a game played without the menu, or one whose id is "/", makes no
// record (one log line) and still leaves normally.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class GameRecord {
 public:
  enum class Seconds { General, Truncated };

  int level = 0;
  int score = 0;
  float seconds = 0;
  Seconds secondsFormat = Seconds::General;
  std::vector<std::string> entries;  // joined by "|", none after the last

  // Adds an answer entry: the numbers and the mark, joined by ":" ("3:2:T").
  GameRecord& Entry(std::initializer_list<int> numbers, bool right);
  // Adds an entry as the game already wrote it.
  GameRecord& Entry(std::string text);

  // The six-field line for game id `gameId` and student `studentId`.
  std::string Line(std::string_view gameId, std::string_view studentId) const;

  // The line for the running game (`who` names the game in log lines), or
  // nothing when there is no context, the realid is outside the id table, or
  // the id is "/".
  std::optional<std::string> ForCurrentGame(std::string_view who) const;

  // ForCurrentGame(), stored into the context's log and handed to Upload().
  // Returns the line, or nothing when no record was made.
  std::optional<std::string> Submit(std::string_view who) const;
};

// Star and score counts as shown and written: decimal, so 10 reads "10".
std::string CountText(int n);

// `text` with every `pattern` replaced by `value`, literally: braces and
// percent signs in either are never read as a format.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view value);

// Once per game: the first call returns true, every later one false, so a
// second tap on a confirm button in the same frame scores nothing.
class Once {
 public:
  bool First() {
    if (done_) return false;
    done_ = true;
    return true;
  }
  bool Done() const { return done_; }
  void Reset() { done_ = false; }

 private:
  bool done_ = false;
};

}  // namespace shell

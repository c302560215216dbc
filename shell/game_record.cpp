/*
 * Turns a finished game's level, score, time and answer entries into one comma-separated line and
 * hands it on. Submit asks ForCurrentGame for the line; that looks up the game id and student
 * number and leaves the joining to Line. When no line comes back, the context's log is left as it
 * was and nothing is uploaded. The counting and replacing helpers at the end do not use the
 * record.
 */
#include "shell/game_record.h"

#include <cmath>

#include "platform/core/log.h"
#include "shell/login_controller.h"
#include "shell/menu_controller.h"
#include "shell/record_text.h"
#include "shell/scene_helper.h"

namespace shell {

GameRecord& GameRecord::Entry(std::initializer_list<int> numbers, bool right) {
  std::string text;
  for (const int n : numbers) text += std::to_string(n) + ":";
  // Each number brings its own trailing colon, so the mark needs none and an empty list gives just
  // "T" or "F".
  text += right ? "T" : "F";
  entries.push_back(std::move(text));
  return *this;
}

GameRecord& GameRecord::Entry(std::string text) {
  entries.push_back(std::move(text));
  return *this;
}

std::string GameRecord::Line(std::string_view gameId, std::string_view studentId) const {
  std::string time;
  if (secondsFormat == Seconds::Truncated) {
    const double whole = std::trunc(static_cast<double>(seconds));
    // NaN and infinity have no whole-number value and are written as 0; 59.9 gives 59.
    time = std::isfinite(whole) ? std::to_string(static_cast<long long>(whole)) : "0";
  } else {
    time = SecondsText(seconds);
  }
  std::string line;
  // Nothing is escaped here, so neither id may hold a comma; ParseAccount refuses a student number
  // that does.
  line.append(gameId).append(",").append(studentId).append(",");
  line += std::to_string(level) + "," + std::to_string(score) + "," + time + ",";
  for (size_t k = 0; k < entries.size(); ++k) {
    if (k) line += "|";
    line += entries[k];
  }
  return line;
}

std::optional<std::string> GameRecord::ForCurrentGame(std::string_view who) const {
  const SceneHelper* context = SceneHelper::sc.Get();
  if (!context) {
    ds::Debug::Log(std::string(who) + ": played without the menu; no record");
    return std::nullopt;
  }
  const int realid = context->realid;
  if (realid < 0 || realid >= static_cast<int>(MenuController::gameRealid.size())) {
    ds::Debug::Log(std::string(who) + ": no game id for realid " + std::to_string(realid) + "; no record");
    return std::nullopt;
  }
  const std::string& id = MenuController::Instate.gameRealid[static_cast<size_t>(realid)];
  if (id == "/") {
    ds::Debug::Log(std::string(who) + ": this game keeps no record");
    return std::nullopt;
  }
  // Without a login component the record is still made, with an empty student field.
  const LoginController* login = LoginController::instate.Get();
  return Line(id, login ? login->student_id : std::string());
}

std::optional<std::string> GameRecord::Submit(std::string_view who) const {
  std::optional<std::string> line = ForCurrentGame(who);
  if (!line) return line;
  // Not null here: ForCurrentGame returns a line only when the context exists.
  SceneHelper* context = SceneHelper::sc.Get();
  context->log = *line;
  context->Upload();
  return line;
}

std::string CountText(int n) { return std::to_string(n); }

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view value) {
  // An empty pattern is found at every position without moving on, so the loop below would never
  // end.
  if (pattern.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(pattern, from);
    if (at == std::string_view::npos) break;
    out.append(text.substr(from, at - from)).append(value);
    // The search goes on in the source text, past the match, so a value that contains the pattern
    // is not replaced again: "a" to "aa" turns "aba" into "aabaa".
    from = at + pattern.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace shell

#pragma once
// Runs a playscript against the live world with real pointer and key events,
// stepping frames at a fixed rate. Expectations that fail are reported with
// their line; the run's result is 0 when all held, else 1.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless/playscript.h"
#include "platform/core/math.h"

namespace ds {

class Object;
struct RunnerCommands;

struct RunnerHooks {
  // Draws the current frame into a PNG; absent without the desktop front end.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  // Writes the scene tree as JSON.
  std::function<bool(const std::string& file, std::string& error)> dump;
  // Called after every frame (the front end may draw or pump its queue).
  std::function<void()> afterFrame;
  // While this holds (a request to a server is under way, say), a frame
  // takes its own length of real time: headless frames cost none, so an
  // outside peer would otherwise never answer within a script's waits.
  std::function<bool()> waitingOnOutside;
  // How such a frame spends its real time (default: asleep); the app drives
  // its requests' sockets meanwhile, so an answer is read as it arrives.
  std::function<void(double seconds)> waitOutside;
};

class Runner {
 public:
  Runner(std::ostream& out, RunnerHooks hooks = {});
  double dt = 1.0 / 60;
  int dragSteps = 10;
  // Where `screenshot` and `dump` put a relative FILE (made when first
  // needed); empty: relative to the current folder.
  std::string shotsDir;

  RunnerHooks& hooks() { return hooks_; }
  // Runs every command; returns 0 when all expectations held, else 1.
  // A line whose command or arguments are wrong fails and runs nothing.
  int Run(const Playscript& script);
  // Every line's command and arguments, checked without running anything:
  // one "FILE:LINE: COMMAND ARGS: what" per bad line.
  static std::vector<std::string> Check(const Playscript& script);
  void Step(int frames = 1);
  // Frames at `dt` while `waitingOnOutside` holds, for at most `seconds` of
  // real time; false when it still holds then.
  bool FinishOutsideWork(double seconds);

 private:
  friend struct RunnerCommands;
  bool Fail(const ScriptCommand& c, const std::string& what);
  // `file` as written by a script: under shotsDir when relative. Empty, with
  // `error`, when that folder cannot be made.
  std::string OutputPath(const std::string& file, std::string& error) const;
  // UI helpers
  Object* FindPath(const std::string& path, bool includeInactive) const;
  void Click(Vector2 at);
  void Drag(Vector2 from, Vector2 to, int steps);
  // A person looks before pressing: frames pass while a press at `at` would
  // be taken for a double tap's second tap. True when any passed.
  bool Settle(Vector2 at);
  // The same for a switch: frames pass while a select would not be taken.
  void SettleScan();
  bool TypeInto(Object* field, const std::string& text);

  std::ostream& out_;
  RunnerHooks hooks_;
  std::string file_;
  int failures_ = 0;
  Vector2 pointer_{};
};

}  // namespace ds

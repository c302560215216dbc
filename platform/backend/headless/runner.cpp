/*
 * Turns each script line into an action and performs it at once on the live world, counting
 * failures instead of stopping at the first. Frames pass through Step, which gives the hooks their
 * turn, and the pointer helpers spread a gesture over several frames. The position kept in
 * pointer_ links a press on one line with a release on a later one.
 */
#include "platform/backend/headless/runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/backend/headless/runner_commands.h"
#include "platform/backend/headless/ui_actions.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/switch_scan.h"

namespace ds {

Runner::Runner(std::ostream& out, RunnerHooks hooks) : out_(out), hooks_(std::move(hooks)) {}

void Runner::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    World::Get().Step(dt);
    if (hooks_.afterFrame) hooks_.afterFrame();
    // Asked after the frame, so a request begun during it already counts. With nothing awaited the
    // next frame follows at once.
    if (!hooks_.waitingOnOutside || !hooks_.waitingOnOutside()) continue;
    if (hooks_.waitOutside) hooks_.waitOutside(dt);
    else std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
}

bool Runner::FinishOutsideWork(double seconds) {
  if (!hooks_.waitingOnOutside) return true;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (hooks_.waitingOnOutside()) {
    // The clock is read only while work remains, so work found finished after the deadline still
    // gives true.
    if (std::chrono::steady_clock::now() > end) return false;
    Step();
  }
  return true;
}

std::string Runner::OutputPath(const std::string& file, std::string& error) const {
  const std::filesystem::path p(file);
  if (shotsDir.empty() || p.is_absolute()) return file;
  std::error_code ec;
  std::filesystem::create_directories(shotsDir, ec);
  if (ec) {
    error = "cannot make the folder " + shotsDir + ": " + ec.message();
    return {};
  }
  return (std::filesystem::path(shotsDir) / p).string();
}

int Runner::Run(const Playscript& script) {
  file_ = script.file;
  failures_ = 0;
  for (const auto& c : script.commands) {
    std::string error;
    // The action's result can be dropped: a failing action has already been counted and printed by
    // Fail.
    if (const ScriptAction action = ParseScriptCommand(c, error)) action(*this, c);
    else Fail(c, error);
  }
  return failures_ == 0 ? 0 : 1;
}

std::vector<std::string> Runner::Check(const Playscript& script) {
  std::vector<std::string> errors;
  for (const auto& c : script.commands) {
    std::string error;
    if (!ParseScriptCommand(c, error))
      errors.push_back(script.file + ":" + std::to_string(c.line) + ": " + c.name + (c.rest.empty() ? "" : " " + c.rest) +
                       ": " + error);
  }
  return errors;
}

bool Runner::Fail(const ScriptCommand& c, const std::string& what) {
  ++failures_;
  out_ << file_ << ":" << c.line << ": " << c.name << (c.rest.empty() ? "" : " " + c.rest) << ": " << what << "\n";
  Debug::Log("playscript line " + std::to_string(c.line) + ": " + what);
  return false;
}

Object* Runner::FindPath(const std::string& path, bool includeInactive) const {
  if (!includeInactive) return World::Get().Find(path);
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (const auto& r : World::Get().roots()) {
    // Roots may share a name, so one without the wanted child does not end the search. For "A/B/C"
    // the root is A and FindChild gets "B/C".
    if (r->name != first) continue;
    if (slash == std::string::npos) return r.get();
    if (Object* o = r->FindChild(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

bool Runner::Settle(Vector2 at) {
  // The limit keeps a guard that does not run out from hanging the script.
  const int most = static_cast<int>(std::ceil(PressGuard::kSeconds / dt)) + 2;
  int n = 0;
  while (n < most && EventSystem::Get().PressGuardLeft(at) > 0) {
    Step();
    ++n;
  }
  return n > 0;
}

void Runner::SettleScan() {
  const int most = static_cast<int>(std::ceil(PressGuard::kSeconds / dt)) + 2;
  for (int n = 0; n < most && SwitchScan::Get().SelectGuardLeft() > 0; ++n) Step();
}

void Runner::Click(Vector2 at) {
  pointer_ = at;
  ui::PointerDown(at);
  Step();
  ui::PointerUp(at);
  Step();
}

void Runner::Drag(Vector2 from, Vector2 to, int steps) {
  if (steps < 1) steps = 1;
  pointer_ = from;
  ui::PointerDown(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; with the press and the
    // release the drag takes 6 frames.
    pointer_ = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
    ui::PointerMove(pointer_);
    Step();
  }
  ui::PointerUp(to);
  Step();
}

bool Runner::TypeInto(Object* field, const std::string& text) {
  // Typed text names no target, so the focus has to be set first.
  if (!ui::Focus(field)) return false;
  ui::TypeText(text);
  Step();
  return true;
}

}  // namespace ds

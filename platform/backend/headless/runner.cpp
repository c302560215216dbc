#include "platform/backend/headless/runner.h"

#include <cerrno>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/ar/simulated_camera.h"
#include "platform/core/engine.h"
#include "platform/backend/headless/ui_actions.h"

namespace ds {
namespace {

bool ParseInt(const std::string& s, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && std::isfinite(out);
}

}  // namespace

Runner::Runner(std::ostream& out, RunnerHooks hooks) : out_(out), hooks_(std::move(hooks)) {}

void Runner::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    World::Get().Step(dt);
    if (hooks_.afterFrame) hooks_.afterFrame();
    if (hooks_.waitingOnOutside && hooks_.waitingOnOutside())
      std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
}

int Runner::Run(const Playscript& script) {
  file_ = script.file;
  failures_ = 0;
  for (const auto& c : script.commands) Exec(c);
  return failures_ == 0 ? 0 : 1;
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
    if (r->name != first) continue;
    if (slash == std::string::npos) return r.get();
    if (Object* o = r->FindChild(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

bool Runner::Exec(const ScriptCommand& c) {
  const auto& a = c.args;
  auto need = [&](size_t n) {
    if (a.size() >= n) return true;
    Fail(c, "needs " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    return false;
  };
  const std::string& n = c.name;
  if (n == "seed") {
    int v = 0;
    if (!need(1)) return false;
    if (!ParseInt(a[0], v)) return Fail(c, "wants a whole number");
    Random::InitState(static_cast<uint64_t>(v));
  } else if (n == "dt") {
    double v = 0;
    if (!need(1)) return false;
    if (!ParseDouble(a[0], v) || v <= 0 || v > 1) return Fail(c, "wants seconds between 0 and 1");
    dt = v;
  } else if (n == "frames") {
    int v = 0;
    if (!need(1)) return false;
    if (!ParseInt(a[0], v) || v < 0) return Fail(c, "wants a frame count");
    Step(v);
  } else if (n == "wait") {
    double v = 0;
    if (!need(1)) return false;
    if (!ParseDouble(a[0], v) || v < 0) return Fail(c, "wants seconds");
    Step(static_cast<int>(std::ceil(v / dt - 1e-9)));
  } else if (n == "click" || n == "press") {
    if (!need(1)) return false;
    Object* o = FindPath(c.TextFrom(0), false);
    Vector2 p;
    if (!o || !CentreOf(o, p)) return Fail(c, "no active object at that path");
    if (n == "click") Click(p);
    else {
      pointer_ = p;
      ui::PointerDown(p);
      Step();
    }
  } else if (n == "release") {
    ui::PointerUp(pointer_);
    Step();
  } else if (n == "drag") {
    if (!need(2)) return false;
    int steps = dragSteps;
    if (a.size() >= 3 && !ParseInt(a[2], steps)) return Fail(c, "STEPS wants a whole number");
    Object* from = FindPath(a[0], false);
    Object* to = FindPath(a[1], false);
    Vector2 pf, pt;
    if (!from || !CentreOf(from, pf)) return Fail(c, "no active object at '" + a[0] + "'");
    if (!to || !CentreOf(to, pt)) return Fail(c, "no active object at '" + a[1] + "'");
    Drag(pf, pt, steps);
  } else if (n == "drag-to") {
    if (!need(3)) return false;
    double x = 0, y = 0;
    int steps = dragSteps;
    if (!ParseDouble(a[1], x) || !ParseDouble(a[2], y)) return Fail(c, "X and Y want numbers");
    if (a.size() >= 4 && !ParseInt(a[3], steps)) return Fail(c, "STEPS wants a whole number");
    Object* from = FindPath(a[0], false);
    Vector2 pf;
    if (!from || !CentreOf(from, pf)) return Fail(c, "no active object at '" + a[0] + "'");
    Drag(pf, ui::CanvasToScreen({static_cast<float>(x), static_cast<float>(y)}), steps);
  } else if (n == "key") {
    if (!need(1)) return false;
    ui::KeyDown(a[0]);
    Step();
    ui::KeyUp(a[0]);
    Step();
  } else if (n == "type") {
    if (!need(2)) return false;
    Object* o = FindPath(a[0], false);
    if (!o) return Fail(c, "no active object at '" + a[0] + "'");
    if (!TypeInto(o, c.TextFrom(1))) return Fail(c, "'" + a[0] + "' is not an input field");
  } else if (n == "type-nth") {
    int k = 0;
    if (!need(2)) return false;
    if (!ParseInt(a[0], k)) return Fail(c, "wants N TEXT");
    const auto fields = ui::VisibleInputFields();
    if (k < 0 || k >= static_cast<int>(fields.size()))
      return Fail(c, "there are " + std::to_string(fields.size()) + " visible input fields");
    if (!TypeInto(fields[static_cast<size_t>(k)], c.TextFrom(1))) return Fail(c, "that field takes no focus");
  } else if (n == "page") {
    int page = 0;
    if (!need(2)) return false;
    if (!ParseInt(a[0], page) || (a[1] != "on" && a[1] != "off")) return Fail(c, "wants N on|off");
    SimulatedCamera::SetPage(page, a[1] == "on");
  } else if (n == "click-text") {
    const std::string text = c.TextFrom(0);
    Object* o = FindByText(text);
    Vector2 p;
    if (!o || !CentreOf(o, p)) return Fail(c, "nothing visible and hittable reads '" + text + "'");
    Click(p);
  } else if (n == "drag-text") {
    if (!need(2)) return false;
    int steps = dragSteps;
    if (a.size() >= 3 && !ParseInt(a[2], steps)) return Fail(c, "STEPS wants a whole number");
    Object* from = FindByText(a[0]);
    Object* to = FindByText(a[1]);
    Vector2 pf, pt;
    if (!from || !CentreOf(from, pf)) return Fail(c, "nothing visible and hittable reads '" + a[0] + "'");
    if (!to || !CentreOf(to, pt)) return Fail(c, "nothing visible and hittable reads '" + a[1] + "'");
    Drag(pf, pt, steps);
  } else if (n == "drag-text-to") {
    // A picture without words as the target (a sign): where it is drawn.
    if (!need(3)) return false;
    double x = 0, y = 0;
    int steps = dragSteps;
    if (!ParseDouble(a[1], x) || !ParseDouble(a[2], y)) return Fail(c, "X and Y want numbers");
    if (a.size() >= 4 && !ParseInt(a[3], steps)) return Fail(c, "STEPS wants a whole number");
    Object* from = FindByText(a[0]);
    Vector2 pf;
    if (!from || !CentreOf(from, pf)) return Fail(c, "nothing visible and hittable reads '" + a[0] + "'");
    Drag(pf, ui::CanvasToScreen({static_cast<float>(x), static_cast<float>(y)}), steps);
  } else if (n == "expect-scene") {
    const std::string want = c.TextFrom(0);
    if (SceneManager::ActiveSceneName() != want) return Fail(c, "the scene is '" + SceneManager::ActiveSceneName() + "'");
  } else if (n == "expect-text") {
    if (!need(1)) return false;
    Object* o = FindPath(a[0], true);
    if (!o) return Fail(c, "no object at '" + a[0] + "'");
    const std::string want = c.TextFrom(1);
    std::string seen;
    if (!ui::LabelOf(o, seen)) return Fail(c, "'" + a[0] + "' has no label");
    if (seen != want) return Fail(c, "saw '" + seen + "'");
  } else if (n == "expect-active") {
    if (!need(2)) return false;
    if (a[1] != "true" && a[1] != "false") return Fail(c, "wants PATH true|false");
    // A path that names nothing counts as not active: scripts check that a star was never made.
    Object* o = FindPath(a[0], true);
    const bool active = o && o->ActiveInHierarchy();
    if (active != (a[1] == "true"))
      return Fail(c, !o ? std::string("no object at that path") : active ? "it is active" : "it is not active");
  } else if (n == "expect-log") {
    const std::string want = c.TextFrom(0);
    if (!Debug::Contains(want)) return Fail(c, "no log line contains it");
  } else if (n == "expect-visible" || n == "expect-not-visible") {
    const std::string want = c.TextFrom(0);
    const bool seen = ui::SomeVisibleLabelContains(want);
    if (seen != (n == "expect-visible")) return Fail(c, seen ? "it is visible" : "no visible label contains it");
  } else if (n == "screenshot" || n == "dump") {
    if (!need(1)) return false;
    const auto& hook = n == "screenshot" ? hooks_.screenshot : hooks_.dump;
    if (!hook) {
      out_ << file_ << ":" << c.line << ": " << n << ": needs the desktop front end\n";
      return true;
    }
    std::string error;
    if (!hook(c.TextFrom(0), error)) return Fail(c, error);
  } else {
    return Fail(c, "unknown command");
  }
  return true;
}

bool Runner::CentreOf(Object* o, Vector2& screen) const { return ui::ScreenCentre(o, screen); }

Object* Runner::FindByText(const std::string& text) const { return ui::TopmostHittableWithLabel(text); }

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
    pointer_ = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
    ui::PointerMove(pointer_);
    Step();
  }
  ui::PointerUp(to);
  Step();
}

bool Runner::TypeInto(Object* field, const std::string& text) {
  if (!ui::Focus(field)) return false;
  ui::TypeText(text);
  Step();
  return true;
}

}  // namespace ds

/*
 * Holds the table of script commands and the function behind each entry. ParseScriptCommand looks
 * a line up by name, checks its argument count and calls the entry's parser, which reads the
 * values and returns a closure holding them; an empty closure means the line is wrong. The closure
 * does its work later on the Runner it is given, so paths, labels and the frame length are
 * resolved when the line runs, not when it is parsed. Commands that press on an object first let
 * the press guard run out and then look the object up again.
 */
#include "platform/backend/headless/runner_commands.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "platform/ar/simulated_camera.h"
#include "platform/backend/headless/record_expectations.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/headless/ui_actions.h"
#include "platform/core/engine.h"
#include "platform/ui/access_text.h"
#include "platform/ui/switch_scan.h"

namespace ds {

// Bounds that catch a slip of the finger in a script (`wait 1e12`) and keep
// every frame count well inside an int. dt's lower bound keeps the longest
// wait at 86,400,000 frames.
namespace {
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMaxWait = 86'400;  // a day of game time
constexpr double kMinDt = 0.001;
constexpr long long kMaxSteps = 1'000;
constexpr double kMaxCanvas = 100'000;  // canvas units from the centre
constexpr long long kMaxFieldIndex = 1'000;
constexpr long long kMaxPage = 9'999;
constexpr long long kMaxRecords = 100'000;

// Stream formatting keeps the bounds short in messages: 86400 and 0.001, where std::to_string
// would give 86400.000000 and 0.001000.
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// `s` as a whole number in [min, max]; else `error` names what it wants.
bool Whole(const std::string& s, const std::string& wants, long long min, long long max, long long& out,
           std::string& error) {
  // An empty string never reaches strtoll and leaves `end` null, so the emptiness test must come
  // before `*end` is read. errno is cleared first because strtoll sets it on overflow but does not
  // reset it on success. "12x" stops at the x and is refused; `out` changes only on success.
  char* end = nullptr;
  errno = 0;
  const long long v = s.empty() ? 0 : std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE || v < min || v > max) {
    error = "wants " + wants + " from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = v;
  return true;
}
bool Whole(const std::string& s, const std::string& wants, long long min, long long max, int& out, std::string& error) {
  long long v = 0;
  if (!Whole(s, wants, min, max, v, error)) return false;
  // The cast loses nothing as long as callers pass bounds that fit an int; the largest one used
  // here is kMaxFrames.
  out = static_cast<int>(v);
  return true;
}

// `s` as a finite number in [min, max].
bool Number(const std::string& s, const std::string& wants, double min, double max, double& out, std::string& error) {
  char* end = nullptr;
  const double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
  // strtod also reads "nan" and "inf". NaN compares false with both bounds, so the range test
  // alone would let it through.
  if (s.empty() || *end != '\0' || !std::isfinite(v) || v < min || v > max) {
    error = "wants " + wants + " from " + Num(min) + " to " + Num(max);
    return false;
  }
  out = v;
  return true;
}

// Zero can stand for "not given" because a written STEPS starts at 1. A bad one reads "STEPS wants
// a whole number from 1 to 1000".
bool Steps(const ScriptCommand& c, size_t index, int& steps, std::string& error) {
  steps = 0;  // the runner's default
  if (c.args.size() <= index) return true;
  if (Whole(c.args[index], "a whole number", 1, kMaxSteps, steps, error)) return true;
  error = "STEPS " + error;
  return false;
}

}  // namespace

// The commands' run-time halves need the runner's insides.
struct RunnerCommands {
  static bool Fail(Runner& r, const ScriptCommand& c, const std::string& what) { return r.Fail(c, what); }
  static Object* Visible(Runner& r, const std::string& path) { return r.FindPath(path, false); }
  // For checks that must also reach inactive objects; Visible is for targets of the pointer and of
  // typing.
  static Object* Any(Runner& r, const std::string& path) { return r.FindPath(path, true); }
  // Resolved when the drag runs, so it follows the runner's dragSteps at that moment.
  static int StepsOr(Runner& r, int steps) { return steps > 0 ? steps : r.dragSteps; }

  static ScriptAction Seed(const ScriptCommand& c, std::string& error) {
    const std::string& s = c.args[0];
    errno = 0;
    // Whole stops at the signed range, and a seed may use all 64 bits. The digit test also refuses
    // "-1", which strtoull would accept and wrap round to the largest value.
    const bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long v = digits ? std::strtoull(s.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE) {
      error = "wants a whole number from 0 to " + std::to_string(UINT64_MAX);
      return {};
    }
    return [v](Runner&, const ScriptCommand&) {
      Random::InitState(static_cast<uint64_t>(v));
      return true;
    };
  }
  static ScriptAction Dt(const ScriptCommand& c, std::string& error) {
    double v = 0;
    if (!Number(c.args[0], "seconds", kMinDt, 1, v, error)) return {};
    // Holds for the lines that follow: `wait 1` is 60 frames at the starting rate and 10 after `dt
    // 0.1`.
    return [v](Runner& r, const ScriptCommand&) {
      r.dt = v;
      return true;
    };
  }
  static ScriptAction Frames(const ScriptCommand& c, std::string& error) {
    int v = 0;
    if (!Whole(c.args[0], "a frame count", 0, kMaxFrames, v, error)) return {};
    return [v](Runner& r, const ScriptCommand&) {
      r.Step(v);
      return true;
    };
  }
  static ScriptAction Wait(const ScriptCommand& c, std::string& error) {
    double v = 0;
    if (!Number(c.args[0], "seconds", 0, kMaxWait, v, error)) return {};
    return [v](Runner& r, const ScriptCommand&) {
      // Rounds up, so at least the asked time passes: at 1/60, `wait 0.51` is 30.6 frames and runs
      // 31. The small subtraction keeps a quotient that rounding left a hair above 30 from
      // becoming 31.
      r.Step(static_cast<int>(std::ceil(v / r.dt - 1e-9)));
      return true;
    };
  }
  static ScriptAction Click(const ScriptCommand& c, std::string&) {
    // One parser serves `click` and `press`; the name decides whether the pointer comes up again.
    const bool pressOnly = c.name == "press";
    return [path = c.TextFrom(0), pressOnly](Runner& r, const ScriptCommand& at) {
      Vector2 p;
      if (!ui::ScreenCentre(Visible(r, path), p)) return Fail(r, at, "no active object at that path");
      // Settling lets frames pass, in which the object may have moved or gone, so its centre is
      // taken afresh before the press.
      if (r.Settle(p) && !ui::ScreenCentre(Visible(r, path), p)) return Fail(r, at, "no active object at that path");
      if (!pressOnly) {
        r.Click(p);
        return true;
      }
      // Stays down after this line; `release` lifts it at this remembered place.
      r.pointer_ = p;
      ui::PointerDown(p);
      r.Step();
      return true;
    };
  }
  static ScriptAction Release(const ScriptCommand&, std::string&) {
    return [](Runner& r, const ScriptCommand&) {
      ui::PointerUp(r.pointer_);
      r.Step();
      return true;
    };
  }
  static ScriptAction Drag(const ScriptCommand& c, std::string& error) {
    int steps = 0;
    if (!Steps(c, 2, steps, error)) return {};
    return [from = c.args[0], to = c.args[1], steps](Runner& r, const ScriptCommand& at) {
      Vector2 pf, pt;
      // Runs at most twice. The first pass finds both ends and settles; if frames passed, the
      // second finds them again and leaves before settling once more. Without a second look the
      // drag could start from, or aim at, a stale place.
      for (bool settled = false;; settled = true) {
        if (!ui::ScreenCentre(Visible(r, from), pf)) return Fail(r, at, "no active object at '" + from + "'");
        if (!ui::ScreenCentre(Visible(r, to), pt)) return Fail(r, at, "no active object at '" + to + "'");
        if (settled || !r.Settle(pf)) break;
      }
      r.Drag(pf, pt, StepsOr(r, steps));
      return true;
    };
  }
  // Arguments `first` and the one after it as a point in canvas units.
  static bool CanvasPoint(const ScriptCommand& c, size_t first, Vector2& p, std::string& error) {
    double x = 0, y = 0;
    // Both numbers must read before `p` is written. The prefix gives "X and Y wants canvas units
    // from -100000 to 100000".
    if (!Number(c.args[first], "canvas units", -kMaxCanvas, kMaxCanvas, x, error) ||
        !Number(c.args[first + 1], "canvas units", -kMaxCanvas, kMaxCanvas, y, error)) {
      error = "X and Y " + error;
      return false;
    }
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  static ScriptAction DragTo(const ScriptCommand& c, std::string& error) {
    Vector2 to;
    int steps = 0;
    // X and Y are arguments 1 and 2, which puts the optional STEPS at index 3.
    if (!CanvasPoint(c, 1, to, error) || !Steps(c, 3, steps, error)) return {};
    return [from = c.args[0], to, steps](Runner& r, const ScriptCommand& at) {
      Vector2 pf;
      if (!ui::ScreenCentre(Visible(r, from), pf)) return Fail(r, at, "no active object at '" + from + "'");
      if (r.Settle(pf) && !ui::ScreenCentre(Visible(r, from), pf))
        return Fail(r, at, "no active object at '" + from + "'");
      // The goal stays in canvas units until now, so it is converted with the mapping in force
      // when the drag starts.
      r.Drag(pf, ui::CanvasToScreen(to), StepsOr(r, steps));
      return true;
    };
  }
  // A tap at a point (canvas units from the centre), as a finger finds a place.
  static ScriptAction ClickAt(const ScriptCommand& c, std::string& error) {
    Vector2 at;
    if (!CanvasPoint(c, 0, at, error)) return {};
    return [at](Runner& r, const ScriptCommand&) {
      // A fixed point depends on no object, so nothing has to be looked up again after settling.
      r.Settle(ui::CanvasToScreen(at));
      r.Click(ui::CanvasToScreen(at));
      return true;
    };
  }
  static ScriptAction Key(const ScriptCommand& c, std::string&) {
    return [key = c.args[0]](Runner& r, const ScriptCommand&) {
      // Press and release each get a frame of their own, so the key is down for one whole step of
      // the world. The name is passed on as written, without a check at parse time.
      ui::KeyDown(key);
      r.Step();
      ui::KeyUp(key);
      r.Step();
      return true;
    };
  }
  static ScriptAction Type(const ScriptCommand& c, std::string&) {
    return [path = c.args[0], text = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      Object* o = Visible(r, path);
      if (!o) return Fail(r, at, "no active object at '" + path + "'");
      if (!r.TypeInto(o, text)) return Fail(r, at, "'" + path + "' is not an input field");
      return true;
    };
  }
  static ScriptAction TypeNth(const ScriptCommand& c, std::string& error) {
    int k = 0;
    if (!Whole(c.args[0], "a field number", 0, kMaxFieldIndex, k, error)) return {};
    return [k, text = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      // Counted from 0 in the order ui::VisibleInputFields gives, as the fields stand when the
      // line runs. With two visible fields, 0 and 1 are valid and 2 fails.
      const auto fields = ui::VisibleInputFields();
      if (k >= static_cast<int>(fields.size()))
        return Fail(r, at, "there are " + std::to_string(fields.size()) + " visible input fields");
      if (!r.TypeInto(fields[static_cast<size_t>(k)], text)) return Fail(r, at, "that field takes no focus");
      return true;
    };
  }
  static ScriptAction Page(const ScriptCommand& c, std::string& error) {
    int page = 0;
    if (!Whole(c.args[0], "a page number", 0, kMaxPage, page, error)) {
      error = "N " + error;
      return {};
    }
    if (c.args[1] != "on" && c.args[1] != "off") {
      error = "wants N on|off";
      return {};
    }
    return [page, on = c.args[1] == "on"](Runner&, const ScriptCommand&) {
      // Sets the camera's state without stepping, so several pages can be switched before the next
      // frame.
      SimulatedCamera::SetPage(page, on);
      return true;
    };
  }
  static ScriptAction ClickText(const ScriptCommand& c, std::string&) {
    return [text = c.TextFrom(0)](Runner& r, const ScriptCommand& at) {
      Vector2 p;
      for (bool settled = false;; settled = true) {
        // A label that is not found comes back as null, which ScreenCentre turns into false, so
        // one test covers both a missing label and an object without a place on screen.
        if (!ui::ScreenCentre(ui::TopmostHittableWithLabel(text), p))
          return Fail(r, at, "nothing visible and hittable reads '" + text + "'");
        if (settled || !r.Settle(p)) break;
      }
      r.Click(p);
      return true;
    };
  }
  static ScriptAction DragText(const ScriptCommand& c, std::string& error) {
    int steps = 0;
    if (!Steps(c, 2, steps, error)) return {};
    return [from = c.args[0], to = c.args[1], steps](Runner& r, const ScriptCommand& at) {
      Vector2 pf, pt;
      for (bool settled = false;; settled = true) {
        if (!ui::ScreenCentre(ui::TopmostHittableWithLabel(from), pf))
          return Fail(r, at, "nothing visible and hittable reads '" + from + "'");
        // The goal has to be hittable as well; a word that is drawn but takes no pointer is not
        // found here. `drag-text-to` takes a point instead.
        if (!ui::ScreenCentre(ui::TopmostHittableWithLabel(to), pt))
          return Fail(r, at, "nothing visible and hittable reads '" + to + "'");
        if (settled || !r.Settle(pf)) break;
      }
      r.Drag(pf, pt, StepsOr(r, steps));
      return true;
    };
  }
  // A picture without words as the target (a sign): where it is drawn.
  static ScriptAction DragTextTo(const ScriptCommand& c, std::string& error) {
    Vector2 to;
    int steps = 0;
    if (!CanvasPoint(c, 1, to, error) || !Steps(c, 3, steps, error)) return {};
    return [from = c.args[0], to, steps](Runner& r, const ScriptCommand& at) {
      Vector2 pf;
      for (bool settled = false;; settled = true) {
        if (!ui::ScreenCentre(ui::TopmostHittableWithLabel(from), pf))
          return Fail(r, at, "nothing visible and hittable reads '" + from + "'");
        if (settled || !r.Settle(pf)) break;
      }
      r.Drag(pf, ui::CanvasToScreen(to), StepsOr(r, steps));
      return true;
    };
  }
  static ScriptAction ExpectScene(const ScriptCommand& c, std::string&) {
    // The whole name has to match. No frame is stepped, so a scene change still under way needs a
    // wait before this line.
    return [want = c.TextFrom(0)](Runner& r, const ScriptCommand& at) {
      const std::string& seen = SceneManager::ActiveSceneName();
      return seen == want || Fail(r, at, "the scene is '" + seen + "'");
    };
  }
  static ScriptAction ExpectText(const ScriptCommand& c, std::string&) {
    return [path = c.args[0], want = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      // Inactive objects are searched too, so a label can be checked while its object is hidden.
      // The comparison is exact, unlike the substring search of `expect-visible`.
      Object* o = Any(r, path);
      if (!o) return Fail(r, at, "no object at '" + path + "'");
      std::string seen;
      if (!ui::LabelOf(o, seen)) return Fail(r, at, "'" + path + "' has no label");
      return seen == want || Fail(r, at, "saw '" + seen + "'");
    };
  }
  static ScriptAction ExpectActive(const ScriptCommand& c, std::string& error) {
    if (c.args[1] != "true" && c.args[1] != "false") {
      error = "wants PATH true|false";
      return {};
    }
    return [path = c.args[0], want = c.args[1] == "true"](Runner& r, const ScriptCommand& at) {
      // A path that names nothing counts as not active: scripts check that a star was never made.
      Object* o = Any(r, path);
      const bool active = o && o->ActiveInHierarchy();
      if (active == want) return true;
      // Reached only on a mismatch. A missing object gets here just when true was wanted, because
      // a missing one satisfies false.
      return Fail(r, at, !o ? std::string("no object at that path") : active ? "it is active" : "it is not active");
    };
  }
  // Frames until a log line holds TEXT (a server's answer, say), for at most
  // SECONDS of game time: a script need not guess how long a reply takes.
  static ScriptAction WaitLog(const ScriptCommand& c, std::string& error) {
    double v = 0;
    if (!Number(c.args[0], "seconds", 0, kMaxWait, v, error)) return {};
    return [v, want = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      // The frame count is fixed before the loop: `wait-log 2 TEXT` allows 120 frames at 1/60. The
      // log is searched before each step, so text already there costs no frame, and 0 seconds is a
      // plain check.
      const int most = static_cast<int>(std::ceil(v / r.dt - 1e-9));
      for (int i = 0; i < most && !Debug::Contains(want); ++i) r.Step();
      return Debug::Contains(want) || Fail(r, at, "no log line contains it");
    };
  }
  // A switch user waits for the frame to reach what they want, then presses
  // (once a press would be taken: the frame did not just arrive on a new screen).
  static ScriptAction WaitFocus(const ScriptCommand& c, std::string& error) {
    double v = 0;
    if (!Number(c.args[0], "seconds", 0, kMaxWait, v, error)) return {};
    return [v, want = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      // True when one whole line of the spoken text equals `want`. For "Play\nButton" both "Play"
      // and "Button" match, while "But" does not. After the last line `from` is one past the size,
      // which ends the loop.
      const auto reads = [&want] {
        const std::string said = SpokenText(SwitchScan::Get().focus());
        for (size_t from = 0; from <= said.size();) {
          size_t to = said.find('\n', from);
          if (to == std::string::npos) to = said.size();
          if (said.compare(from, to - from, want) == 0) return true;
          from = to + 1;
        }
        return false;
      };
      const int most = static_cast<int>(std::ceil(v / r.dt - 1e-9));
      for (int i = 0; i < most && !reads(); ++i) r.Step();
      // Settling steps frames in which the scan may move on, so the focus is read again below
      // before the line counts as held.
      if (reads()) r.SettleScan();
      return reads() || Fail(r, at, "the scanning focus never read it (now: '" + SpokenText(SwitchScan::Get().focus()) + "')");
    };
  }
  // The same by what the frame is on, for controls without words (a sign, a
  // picture on a book page) and for two that read alike.
  static ScriptAction WaitFocusOn(const ScriptCommand& c, std::string& error) {
    double v = 0;
    if (!Number(c.args[0], "seconds", 0, kMaxWait, v, error)) return {};
    return [v, path = c.TextFrom(1)](Runner& r, const ScriptCommand& at) {
      const auto on = [&] {
        Object* f = SwitchScan::Get().focus();
        // The null test matters: with no focus and a path that names nothing both sides would be
        // null and compare equal. Comparing objects, not words, is what tells two controls with
        // the same label apart.
        return f && f == Any(r, path);
      };
      const int most = static_cast<int>(std::ceil(v / r.dt - 1e-9));
      for (int i = 0; i < most && !on(); ++i) r.Step();
      if (on()) r.SettleScan();
      if (on()) return true;
      // Separates a path that names nothing from a focus that never arrived, so a mistyped path is
      // not taken for a slow scan.
      if (!Any(r, path)) return Fail(r, at, "no object at that path");
      const Object* f = SwitchScan::Get().focus();
      const std::string now = f ? "'" + f->Path() + "'" : std::string("none");
      return Fail(r, at, "the scanning focus never reached it (now: " + now + ")");
    };
  }
  static ScriptAction ExpectLog(const ScriptCommand& c, std::string&) {
    // Serves `expect-log` and `expect-no-log`; `logged` is what the line wants. It looks once and
    // steps no frame, where `wait-log` keeps trying.
    return [want = c.TextFrom(0), logged = c.name == "expect-log"](Runner& r, const ScriptCommand& at) {
      return Debug::Contains(want) == logged || Fail(r, at, logged ? "no log line contains it" : "a log line contains it");
    };
  }
  static ScriptAction ExpectVisible(const ScriptCommand& c, std::string&) {
    return [want = c.TextFrom(0), visible = c.name == "expect-visible"](Runner& r, const ScriptCommand& at) {
      const bool seen = ui::SomeVisibleLabelContains(want);
      // On a mismatch `seen` is the opposite of what was wanted, so it alone picks the message.
      return seen == visible || Fail(r, at, seen ? "it is visible" : "no visible label contains it");
    };
  }
  static ScriptAction Picture(const ScriptCommand& c, std::string&) {
    return [file = c.TextFrom(0), screenshot = c.name == "screenshot"](Runner& r, const ScriptCommand& at) {
      const auto& hook = screenshot ? r.hooks_.screenshot : r.hooks_.dump;
      // Without a hook the line is reported but not counted as a failure, so the same script can
      // still end with 0 where no pictures can be made.
      if (!hook) {
        r.out_ << r.file_ << ":" << at.line << ": " << at.name << ": needs the desktop front end\n";
        return true;
      }
      std::string error;
      const std::string path = r.OutputPath(file, error);
      // An empty path means the folder could not be made; the hook is then skipped and `error`
      // already holds the reason. Otherwise the hook fills it.
      return (!path.empty() && hook(path, error)) || Fail(r, at, error);
    };
  }
  // Checked against the server's store after the app exits (record_expectations.h).
  static ScriptAction ExpectRecord(const ScriptCommand& c, std::string& error) {
    std::regex re;
    // Compiled only to find a bad pattern before the run; the expression itself is dropped.
    if (!ParseRecordPattern(c.TextFrom(0), re, error)) return {};
    // The action does nothing but must exist, since an empty one would be reported as a faulty
    // line.
    return [](Runner&, const ScriptCommand&) { return true; };
  }
  static ScriptAction ExpectRecords(const ScriptCommand& c, std::string& error) {
    long long n = 0;
    // Only the range is checked here; the number is not kept for the run.
    if (!Whole(c.args[0], "a record count", 0, kMaxRecords, n, error)) return {};
    return [](Runner&, const ScriptCommand&) { return true; };
  }
};

namespace {

using C = RunnerCommands;
constexpr size_t kRest = RunnerCommand::kRestOfLine;

// The minimum counts are what let the parsers index c.args without a test, so lowering one means
// checking its parser. Entries that share a parser are told apart by comparing c.name with one of
// the two names, so renaming such an entry means changing that comparison too.
const RunnerCommand kCommands[] = {
    {"seed", "N", 1, 1, &C::Seed},
    {"dt", "SECONDS", 1, 1, &C::Dt},
    {"frames", "N", 1, 1, &C::Frames},
    {"wait", "SECONDS", 1, 1, &C::Wait},
    {"wait-log", "SECONDS TEXT", 2, kRest, &C::WaitLog},
    {"wait-focus", "SECONDS TEXT", 2, kRest, &C::WaitFocus},
    {"wait-focus-on", "SECONDS PATH", 2, kRest, &C::WaitFocusOn},
    {"click", "PATH", 1, kRest, &C::Click},
    {"press", "PATH", 1, kRest, &C::Click},
    {"release", "", 0, 0, &C::Release},
    {"drag", "FROM TO [STEPS]", 2, 3, &C::Drag},
    {"drag-to", "FROM X Y [STEPS]", 3, 4, &C::DragTo},
    {"click-at", "X Y", 2, 2, &C::ClickAt},
    {"key", "NAME", 1, 1, &C::Key},
    {"type", "PATH TEXT", 2, kRest, &C::Type},
    {"type-nth", "N TEXT", 2, kRest, &C::TypeNth},
    {"page", "N on|off", 2, 2, &C::Page},
    {"click-text", "TEXT", 1, kRest, &C::ClickText},
    {"drag-text", "FROM_TEXT TO_TEXT [STEPS]", 2, 3, &C::DragText},
    {"drag-text-to", "FROM_TEXT X Y [STEPS]", 3, 4, &C::DragTextTo},
    {"expect-scene", "NAME", 1, kRest, &C::ExpectScene},
    {"expect-text", "PATH [TEXT]", 1, kRest, &C::ExpectText},
    {"expect-active", "PATH true|false", 2, 2, &C::ExpectActive},
    {"expect-log", "TEXT", 1, kRest, &C::ExpectLog},
    {"expect-no-log", "TEXT", 1, kRest, &C::ExpectLog},
    {"expect-visible", "TEXT", 1, kRest, &C::ExpectVisible},
    {"expect-not-visible", "TEXT", 1, kRest, &C::ExpectVisible},
    {"screenshot", "FILE.png", 1, kRest, &C::Picture},
    {"dump", "FILE.json", 1, kRest, &C::Picture},
    {"expect-record", "PATTERN", 1, kRest, &C::ExpectRecord},
    {"expect-records", "N", 1, 1, &C::ExpectRecords},
};

std::string Arguments(size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

}  // namespace

// Matches the whole name, case included. The pointer leads into the constant table, so it stays
// valid and is not the caller's to free.
const RunnerCommand* FindRunnerCommand(std::string_view name) {
  for (const RunnerCommand& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// The count is checked before the parser runs because the parsers rely on it. `drag A` gives
// "needs 2 arguments (FROM TO [STEPS])" and `release x` gives "takes no arguments". Commands
// ending in free text have the largest size_t as maximum, so the upper test cannot refuse them.
ScriptAction ParseScriptCommand(const ScriptCommand& c, std::string& error) {
  const RunnerCommand* command = FindRunnerCommand(c.name);
  if (!command) {
    error = "unknown command";
    return {};
  }
  if (c.args.size() < command->minArgs) {
    error = "needs " + Arguments(command->minArgs) + " (" + std::string(command->usage) + ")";
    return {};
  }
  if (c.args.size() > command->maxArgs) {
    error = command->maxArgs == 0 ? std::string("takes no arguments")
                               : "takes at most " + Arguments(command->maxArgs) + " (" + std::string(command->usage) + ")";
    return {};
  }
  return command->parse(c, error);
}

}  // namespace ds

#include "platform/ui/tap_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/access_options.h"
#include "platform/ui/canvas.h"
#include "platform/ui/live_list.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/tap_carry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

const auto reg = Register<TapPath>("TapPath")
                     .Field("kind", &TapPath::kind)
                     .Field("steps", &TapPath::steps)
                     .Field("past", &TapPath::past)
                     .Field("aims", &TapPath::aims)
                     .Field("hint", &TapPath::hint)
                     .Validate([](const TapPath& p, Validation& v) {
                       if (p.kind == TapPathKind::Steps && !p.gameObject()->GetComponent<Scrollbar>())
                         v.Error("kind", "a stepped path goes on a Scrollbar");
                       if (p.kind == TapPathKind::Steps && p.steps < 1) v.Error("steps", "needs at least 1");
                       if (p.kind == TapPathKind::Hold && !p.gameObject()->rectTransform())
                         v.Error("kind", "a hold path needs a rect to take taps in");
                     });

const bool scanHooked = (SwitchScan::Get().SetStopSource(&TapPath::AddScanStops), true);

using Phase = PointerHook::Phase;
using PathList = LiveList<TapPath>;

float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

bool Horizontal(const Scrollbar& b) {
  return b.direction == ScrollDirection::LeftToRight || b.direction == ScrollDirection::RightToLeft;
}
bool Reversed(const Scrollbar& b) {
  return b.direction == ScrollDirection::RightToLeft || b.direction == ScrollDirection::TopToBottom;
}
const RectTransform* Area(const Scrollbar& b) {
  const Object* h = b.handleRect.Get();
  return h && h->parent() ? h->parent()->rectTransform() : nullptr;
}

// One path at a time has a tap under way; what a finger would be doing is
// played from here, one step a frame.
struct Machine {
  enum class State { Idle, Pressed, Holding, Stopping, Dragging, Travelling };
  State state = State::Idle;
  Ref<TapPath> path;
  Vector2 downAt;   // Pressed, Stopping: the press (Steps: not sent on yet)
  float downTime = 0;
  Vector2 at;       // Holding, Travelling: where the held pointer is
  Vector2 to;       // Dragging, Travelling: where it lets go
  int step = 0;     // Dragging: frames played
  struct Held {
    Phase phase;
    Vector2 at;
  };
  std::vector<Held> deferred;  // real events that came while a drag was played
};

Machine& M() {
  static Machine m;
  return m;
}

// The path a press at this point belongs to: a stepped path whose object
// the press hits, or a hold path's rect where the press meets empty space.
TapPath* PathAt(Vector2 screen) {
  TapPath* found = nullptr;
  Object* hit = EventSystem::Get().Raycast(screen);
  PathList::ForEach([&](TapPath& p) {
    if (found || !p.isActiveAndEnabled()) return;
    if (p.kind == TapPathKind::Steps) {
      if (hit && IsWithin(hit, p.gameObject())) found = &p;
    } else if (TapCarry::IsEmptySpace(screen) &&
               RectTransformUtility::RectangleContainsScreenPoint(p.gameObject()->rectTransform(), screen)) {
      found = &p;
    }
  });
  return found;
}

void ReplayDeferred() {
  std::vector<Machine::Held> later;
  later.swap(M().deferred);
  for (const auto& h : later)
    if (!TapCarry::Get().Take(h.phase, h.at)) EventSystem::Get().Dispatch(h.phase, h.at);
}

// The handle's drag a finger makes for one step: press on the handle now,
// then (BeforeEvents) a move there and the release.
void StartStep(TapPath& p, bool forward) {
  Vector2 to;
  if (!p.StepTarget(forward, to)) return;  // no step that way: the tap does nothing
  const Vector2 from = p.HandleCentre();
  Object* hit = EventSystem::Get().Raycast(from);
  if (!hit || !IsWithin(hit, p.gameObject())) return;  // something covers the handle
  Machine& m = M();
  m.state = Machine::State::Dragging;
  m.path = &p;
  m.to = to;
  m.step = 1;
  EventSystem::Get().Dispatch(Phase::Down, from);
}

// The finger lets go: whatever it was doing ends as a lifted finger's would.
void LetGo() {
  Machine& m = M();
  EventSystem& es = EventSystem::Get();
  switch (m.state) {
    case Machine::State::Idle: break;
    case Machine::State::Pressed:
      if (m.path && m.path->kind == TapPathKind::Steps) es.Dispatch(Phase::Down, m.downAt);  // the held-back press
      break;
    case Machine::State::Holding:
    case Machine::State::Stopping:
    case Machine::State::Travelling: es.Dispatch(Phase::Up, m.at); break;
    case Machine::State::Dragging: es.Dispatch(Phase::Up, m.to); break;
  }
  m.state = Machine::State::Idle;
  m.path = nullptr;
}

}  // namespace

void TapPath::OnEnable() {
  PathList::Add(this);
  Update();
}

void TapPath::OnDisable() { PathList::Remove(this); }

TapPath::~TapPath() { PathList::Remove(this); }

void TapPath::Update() {
  Text* label = hint.Get();
  if (!label) return;
  const bool on = AccessOptions::Get().TapsCarry();
  const char* says = kind == TapPathKind::Hold ? kHoldHint : kStepsHint;
  if (label->text != says) label->text = says;
  if (label->gameObject()->activeSelf() != on) label->gameObject()->SetActive(on);
}

Scrollbar* TapPath::Bar() const { return gameObject()->GetComponent<Scrollbar>(); }

Vector2 TapPath::HandleCentre() const {
  const Scrollbar* b = Bar();
  return b ? Ui::ScreenCenter(b->handleRect.Get()) : Vector2{};
}

bool TapPath::BeforeHandle(Vector2 screen) const {
  const Scrollbar* b = Bar();
  const RectTransform* area = b ? Area(*b) : nullptr;
  Vector2 p;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, p)) return false;
  const Rect r = area->rect();
  const float len = Horizontal(*b) ? r.width : r.height;
  if (len <= 0) return false;
  float t = Horizontal(*b) ? (p.x - r.x) / len : (p.y - r.y) / len;
  if (Reversed(*b)) t = 1 - t;
  const float s = std::clamp(b->size, 0.0f, 1.0f);
  return t < std::clamp(b->value, 0.0f, 1.0f) * (1 - s) + s / 2;
}

bool TapPath::StepTarget(bool forward, Vector2& to) const {
  const Scrollbar* b = Bar();
  const RectTransform* area = b ? Area(*b) : nullptr;
  if (!area || !b->IsInteractable() || steps < 1) return false;
  const Rect r = area->rect();
  const float s = std::clamp(b->size, 0.0f, 1.0f);
  const float travel = (Horizontal(*b) ? r.width : r.height) * (1 - s);
  if (travel <= 0) return false;
  // The step reached now; a tiny allowance so a value just on a step counts.
  const int now = static_cast<int>(std::floor(std::clamp(b->value, 0.0f, 1.0f) * steps + 1e-4f));
  const int next = forward ? now + 1 : now - 1;
  if (next < 0 || next > steps) return false;
  // Beyond the step by `past` canvas units, so the count reads the step at any scale.
  const float v = next == 0 ? 0 : std::min(1.0f, static_cast<float>(next) / steps + past / travel);
  float t = v * (1 - s) + s / 2;
  if (Reversed(*b)) t = 1 - t;
  const Vector2 local = Horizontal(*b) ? Vector2{r.x + t * r.width, r.center().y} : Vector2{r.center().x, r.y + t * r.height};
  to = RectTransformUtility::LocalPointToScreenPoint(area, local);
  return true;
}

void TapPath::AddScanStops(std::vector<ScanStop>& out) {
  if (!AccessOptions::Get().TapsCarry()) return;
  PathList::ForEach([&](TapPath& p) {
    if (!p.isActiveAndEnabled()) return;
    if (p.kind == TapPathKind::Steps) {
      const Scrollbar* b = p.Bar();
      const RectTransform* area = b ? Area(*b) : nullptr;
      if (!area) return;
      // Near the far end: at or past the handle wherever it is.
      const Rect r = area->rect();
      float t = 1 - std::clamp(b->size, 0.0f, 1.0f) / 4;
      if (Reversed(*b)) t = 1 - t;
      const Vector2 local = Horizontal(*b) ? Vector2{r.x + t * r.width, r.center().y}
                                           : Vector2{r.center().x, r.y + t * r.height};
      out.push_back({p.gameObject(), RectTransformUtility::LocalPointToScreenPoint(area, local), true});
      return;
    }
    for (const auto& aim : p.aims) {
      if (!aim || !aim->ActiveInHierarchy()) continue;
      const Vector2 at = Ui::ScreenCenter(aim.Get());
      if (PathAt(at) == &p) out.push_back({aim.Get(), at, true});
    }
  });
}

bool TapPath::Busy() { return M().state != Machine::State::Idle; }

void TapPath::BeforeEvents() {
  Machine& m = M();
  if (m.state == Machine::State::Idle) return;
  EventSystem& es = EventSystem::Get();
  if (!AccessOptions::Get().TapsCarry() || !m.path || !m.path->isActiveAndEnabled()) {
    // The setting went off or the path went away (the game ended): let go.
    LetGo();
    ReplayDeferred();
    return;
  }
  if (m.state == Machine::State::Dragging) {
    if (m.step == 1) {
      // Far enough from the press for a drag, as a finger would be.
      const Vector2 from = es.pointer().pressPosition;
      if (Distance(m.to, from) < es.dragThreshold) es.Dispatch(Phase::Move, from + Vector2{es.dragThreshold + 1, 0});
      es.Dispatch(Phase::Move, m.to);
      m.step = 2;
      return;
    }
    es.Dispatch(Phase::Up, m.to);
    m.state = Machine::State::Idle;
    m.path = nullptr;
    ReplayDeferred();
    return;
  }
  if (m.state == Machine::State::Travelling) {
    if (m.at == m.to) {
      es.Dispatch(Phase::Up, m.to);
      m.state = Machine::State::Idle;
      m.path = nullptr;
      ReplayDeferred();
      return;
    }
    // A finger's slide: this frame's share of the way, at least a pixel.
    const float stride = std::max(1.0f, kPace * Canvas::ScaleFactor() * Time::deltaTime);
    const Vector2 left = m.to - m.at;
    const float far = left.Length();
    m.at = far <= stride ? m.to : m.at + left * (stride / far);
    es.Dispatch(Phase::Move, m.at);
  }
}

bool TapPath::Take(Phase phase, Vector2 p) {
  Machine& m = M();
  EventSystem& es = EventSystem::Get();
  using S = Machine::State;
  switch (m.state) {
    case S::Dragging:
    case S::Travelling:
      m.deferred.push_back({phase, p});
      return true;
    case S::Idle: {
      if (phase != Phase::Down) return false;
      TapPath* path = PathAt(p);
      if (!path) return false;
      m.path = path;
      m.downAt = p;
      m.downTime = Time::time;
      m.state = S::Pressed;
      // A held pointer is what the game reads: the press goes on at once.
      if (path->kind == TapPathKind::Hold) es.Dispatch(Phase::Down, p);
      return true;
    }
    case S::Pressed: {
      if (!m.path) {  // gone with this frame's events: the press was a finger's
        m.state = S::Idle;
        return false;
      }
      const bool steps = m.path->kind == TapPathKind::Steps;
      if (phase == Phase::Down) {  // a release we never heard: that press was a finger's
        LetGo();
        return Take(phase, p);
      }
      if (Distance(p, m.downAt) >= es.dragThreshold) {
        // A drag after all: the finger's own.
        if (steps) es.Dispatch(Phase::Down, m.downAt);
        m.state = S::Idle;
        m.path = nullptr;
        return false;
      }
      if (phase == Phase::Move) return steps;
      if (steps) {
        m.state = S::Idle;
        TapPath& path = *m.path;
        m.path = nullptr;
        StartStep(path, !path.BeforeHandle(m.downAt));
        return true;
      }
      if (Time::time - m.downTime <= AccessOptions::Get().holdSeconds) {
        m.state = S::Holding;  // a tap: the pointer stays down where it pressed
        m.at = es.pointer().position;
        return true;
      }
      m.state = S::Idle;  // the finger held and lifts
      m.path = nullptr;
      return false;
    }
    case S::Holding:
      if (phase != Phase::Down) return true;  // no finger is down: nothing to move or lift
      if (PathAt(p) == m.path.Get()) {
        m.state = S::Stopping;
        m.downAt = p;
        return true;
      }
      // A press on a button or anything else: the held pointer lets go first.
      LetGo();
      return false;
    case S::Stopping:
      if (phase == Phase::Move) return true;
      if (Distance(m.downAt, m.at) < es.dragThreshold) {
        LetGo();  // the same spot: it stops there
        if (phase == Phase::Down) return Take(phase, p);
        return true;
      }
      m.state = S::Travelling;
      m.to = m.downAt;
      if (phase == Phase::Down) m.deferred.push_back({phase, p});
      return true;
  }
  return false;
}

void TapPath::Reset() {
  Machine& m = M();
  m.state = Machine::State::Idle;
  m.path = nullptr;
  m.deferred.clear();
}

}  // namespace ds

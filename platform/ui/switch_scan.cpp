/*
 * Moves a highlight through the controls on screen and turns a key press into a tap on the framed
 * one. Each frame Update rebuilds the list with Controls, looks up the framed object in it, then
 * handles a select or an advance. With two switches Space advances and Enter selects; otherwise
 * either key selects and time advances. controls_ and stops_ are filled together and share index_,
 * while AccessHighlight holds the framed object from one frame to the next.
 */
#include "platform/ui/switch_scan.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/access_highlight.h"
#include "platform/ui/access_options.h"
#include "platform/ui/access_text.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

const int scanPhase = World::Get().AddPhase(static_cast<Phase>(10), [] { SwitchScan::Get().Update(); });

template <class H>
bool Has(const Object* o) {
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<const H*>(c.get())) return true;
  return false;
}

// The object a tap on this graphic's object would mean something to.
Object* ControlAbove(Object* hit) {
  // The walk ends at the nearest enabled button or input field. If that one is not interactable
  // the answer is null, so a handler further up does not stand in for a disabled button.
  for (Object* o = hit; o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b->IsInteractable() ? o : nullptr;
    if (auto* f = o->GetComponent<InputField>(); f && f->isActiveAndEnabled()) return f->IsInteractable() ? o : nullptr;
    if (Has<IPointerDownHandler>(o) || Has<IPointerUpHandler>(o) || Has<IPointerClickHandler>(o) ||
        Has<IBeginDragHandler>(o) || Has<IDragHandler>(o) || Has<IEndDragHandler>(o) || Has<IDropHandler>(o))
      return o;
  }
  return nullptr;
}

struct Placed {
  Object* o;
  Vector2 c;     // centre, screen pixels
  float h;       // height, screen pixels
  Vector2 at;    // where a select taps
  bool stay = false;
};

bool IsKey(std::string_view a) { return Input::GetKeyDown(a); }
bool SelectKey() { return IsKey("Return") || IsKey("Enter") || IsKey("KeypadEnter"); }

}  // namespace

SwitchScan& SwitchScan::Get() {
  static SwitchScan scan;
  return scan;
}

const std::vector<Object*>& SwitchScan::Controls() {
  // Both buffers are static to reuse their storage, and the lambda below can use `found` without a
  // capture. Controls must therefore not be called again from within itself, for instance by
  // stopSource_.
  static std::vector<Placed> found;
  static std::vector<Object*> behind;
  found.clear();
  EventSystem& es = EventSystem::Get();
  const auto consider = [](Object* hit) {
    Object* o = ControlAbove(hit);
    Vector2 lo, hi;
    if (!o || !Ui::ScreenBounds(o, lo, hi)) return;
    if (std::any_of(found.begin(), found.end(), [o](const Placed& p) { return p.o == o; })) return;
    const Vector2 c = Ui::ScreenCenter(o);
    // Taps go to the centre by default, so a control whose centre lies off the screen is left out
    // even if part of it shows.
    if (c.x < 0 || c.y < 0 || c.x > Screen::width || c.y > Screen::height) return;
    found.push_back({o, c, hi.y - lo.y, c, false});
  };
  for (const DrawItem& d : Ui::GraphicsInDrawOrder())
    if (d.graphic->raycastTarget && d.blocksRaycasts) consider(d.graphic->gameObject());
  // What is drawn behind the widgets through a pose (a book page) takes taps too.
  behind.clear();
  es.BehindHittables(behind);
  for (Object* o : behind) consider(o);
  // Only what a press at its centre reaches (the raycast rebuilds the list
  // the loop above walked, so it comes after).
  std::erase_if(found, [&](const Placed& p) { return !IsWithin(es.Raycast(p.c), p.o); });
  if (stopSource_) {
    // Extra stops are merged after the raycast filter, so they stay even where a press at their
    // centre would reach something else. For a control already found, only the tap point and the
    // stay flag are replaced.
    static std::vector<ScanStop> extra;
    extra.clear();
    stopSource_(extra);
    for (const ScanStop& s : extra) {
      Vector2 lo, hi;
      if (!s.object || !s.object->ActiveInHierarchy() || !Ui::ScreenBounds(s.object, lo, hi)) continue;
      auto same = std::find_if(found.begin(), found.end(), [&](const Placed& p) { return p.o == s.object; });
      if (same == found.end())
        same = found.insert(found.end(), {s.object, Ui::ScreenCenter(s.object), hi.y - lo.y, s.at, s.stay});
      same->at = s.at;
      same->stay = s.stay;
    }
  }
  // Reading order: a control joins the row of the one above it in the sort
  // when their centres are within half the smaller height.
  std::sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) { return a.c.y > b.c.y; });
  size_t row = 0;
  // Each control is measured against the first of its row, so a slowly descending line cannot
  // chain into one row. With heights of 60 and centres at 500, 480 and 440, the second joins (20 <
  // 30) and the third starts a new row (60). The loop runs one step past the end so that the last
  // row is sorted by x as well.
  for (size_t i = 1; i <= found.size(); ++i) {
    if (i < found.size() && row < found.size() &&
        found[row].c.y - found[i].c.y < 0.5f * std::min(found[row].h, found[i].h))
      continue;
    std::sort(found.begin() + static_cast<long>(row), found.begin() + static_cast<long>(i),
              [](const Placed& a, const Placed& b) { return a.c.x < b.c.x; });
    row = i;
  }
  controls_.clear();
  stops_.clear();
  for (const Placed& p : found) {
    controls_.push_back(p.o);
    stops_.push_back({p.o, p.at, p.stay});
  }
  return controls_;
}

Object* SwitchScan::focus() const { return AccessHighlight::Target(AccessHighlight::Kind::Scan); }

void SwitchScan::MoveTo(int index) {
  const int n = static_cast<int>(controls_.size());
  // The double modulo wraps both ways: among 5 controls, 5 becomes 0 and -1 becomes 4. An empty
  // list gives -1.
  index_ = n == 0 ? -1 : ((index % n) + n) % n;
  Object* o = index_ < 0 ? nullptr : controls_[static_cast<size_t>(index_)];
  AccessHighlight::Show(AccessHighlight::Kind::Scan, o);
  // framed_ keeps the last control shown even after the highlight is cleared, so Update can tell
  // whether the frame came back to the same one.
  if (o) framed_ = o;
  since_ = Time::Exact();
  if (o && AccessOptions::Get().speakOnScan) AccessOptions::Get().Speak(SpokenText(o));
}

void SwitchScan::Update() {
  const AccessOptions& opt = AccessOptions::Get();
  if (opt.scan == ScanMode::Off) {
    // The highlight is cleared only while something is still framed, so later frames with scanning
    // off do nothing.
    if (index_ >= 0 || focus()) {
      index_ = -1;
      AccessHighlight::Show(AccessHighlight::Kind::Scan, nullptr);
    }
    return;
  }
  Object* was = focus();
  Controls();
  // Keep the focus on its control when the screen changes around it.
  auto at = std::find(controls_.begin(), controls_.end(), was);
  const int now = at == controls_.end() ? -1 : static_cast<int>(at - controls_.begin());
  if (now < 0) {
    // Read before MoveTo, which overwrites framed_. Only a landing on a different control starts
    // the select guard; returning to the same one after a tap does not.
    const Object* before = framed_.Get();
    MoveTo(0);
    if (focus() && focus() != before) {
      reframedAt_ = Time::Exact();
      reframedOn_ = focus();
    }
    if (!focus()) return;
  } else {
    index_ = now;
  }
  const bool two = opt.scan == ScanMode::TwoSwitches;
  const bool select = two ? SelectKey() : (SelectKey() || IsKey("Space"));
  // A select that comes too soon is dropped, not postponed: after a reframe at 5.0, one at 5.3
  // still has 0.1 s left and does nothing.
  if (select && SelectGuardLeft() > 0) return;
  if (select) {
    const ScanStop& stop = stops_[static_cast<size_t>(index_)];
    EventSystem::Get().SelectAt(stop.at);
    if (stop.stay) {  // the next select is the next tap there
      since_ = Time::Exact();
      return;
    }
    // With no highlight, the next Update finds no match in the rebuilt list and goes through
    // MoveTo(0).
    index_ = -1;
    AccessHighlight::Show(AccessHighlight::Kind::Scan, nullptr);  // again from the first, once the tap is in
    since_ = Time::Exact();
    return;
  }
  // The small tolerance keeps rounding from delaying a due step by a whole frame.
  if (two ? IsKey("Space") : Time::Exact() - since_ >= opt.scanSeconds - 1e-6) MoveTo(index_ + 1);
}

double SwitchScan::SelectGuardLeft() const {
  if (!focus() || focus() != reframedOn_.Get()) return 0;  // the user moved the frame since
  const double left = PressGuard::kSeconds - (Time::Exact() - reframedAt_);
  return left > 1e-9 ? left : 0;
}

void SwitchScan::Reset() {
  index_ = -1;
  // A time this far back leaves no guard running.
  reframedAt_ = -1e9;
  reframedOn_ = framed_ = nullptr;
  controls_.clear();
  stops_.clear();
}

}  // namespace ds

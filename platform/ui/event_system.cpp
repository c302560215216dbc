/*
 * Collects input in a queue and plays it out in Process, where the press guard and then the hook
 * can hold a pointer event back before Down, Move or Up acts on it. Down fixes the targets of the
 * whole press from what it hits; Move and Up work with those stored targets, and Up clears them. A
 * target may be destroyed between two events, so Send looks it up afresh. Keys and text go to the
 * field in focus_, which a press outside it gives up and Tab moves on.
 */
#include "platform/ui/event_system.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"

namespace ds {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

template <class H>
bool Handles(const Object* o) {
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object from `from` upwards with an active, enabled handler.
template <class... H>
Object* HandlerAbove(Object* from) {
  // With several handler types the nearest object having any one of them wins, so a component that
  // implements only OnDrag still becomes the drag target.
  for (Object* o = from; o; o = o->parent())
    if ((Handles<H>(o) || ...)) return o;
  return nullptr;
}

// Calls every active, enabled handler of `o`. Handlers may destroy things:
// the object is re-checked after each call.
template <class H, class F>
void Send(const Ref<Object>& target, F call) {
  Object* o = target.Get();
  if (!o) return;
  // The size is read again each round because a call may change the component list.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      call(*h);
      if (!target) return;
    }
  }
}

bool TakesHit(const DrawItem& d, Vector2 screen) {
  return d.graphic->raycastTarget && d.blocksRaycasts && d.InsideClip(screen) && d.graphic->ContainsScreenPoint(screen);
}

bool IsEnter(std::string_view k) { return k == "Return" || k == "Enter" || k == "KeypadEnter"; }

}  // namespace

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

void EventSystem::PointerDown(Vector2 p) { queue_.push_back({Kind::Down, p, {}}); }
void EventSystem::PointerMove(Vector2 p) { queue_.push_back({Kind::Move, p, {}}); }
void EventSystem::PointerUp(Vector2 p) { queue_.push_back({Kind::Up, p, {}}); }
void EventSystem::SelectAt(Vector2 p) {
  // The last false marks both events as no finger, which makes Process skip the guard and clear a
  // hold left by an earlier press.
  queue_.push_back({Kind::Down, p, {}, false, false, false});
  queue_.push_back({Kind::Up, p, {}, false, false, false});
}
void EventSystem::TypeText(std::string_view s) { queue_.push_back({Kind::Text, {}, std::string(s)}); }
void EventSystem::SetComposition(std::string_view s) { queue_.push_back({Kind::Composition, {}, std::string(s)}); }
void EventSystem::QueueKey(std::string_view name, bool down, bool repeat) {
  queue_.push_back({Kind::Key, {}, std::string(name), down, repeat});
}

const std::vector<RaycastResult>& EventSystem::RaycastAll(Vector2 screen) {
  Canvas::RefreshRoots();
  DrawList::Build();
  hits_.clear();
  const auto& items = DrawList::Items();
  // Items run bottom first, so walking back gives the topmost hit first. The behind hit comes
  // last, with a null graphic and layer 0.
  for (size_t i = items.size(); i-- > 0;)
    if (TakesHit(items[i], screen)) hits_.push_back({items[i].graphic->gameObject(), items[i].graphic, items[i].layer});
  if (behind_)
    if (Object* o = behind_(screen)) hits_.push_back({o, nullptr, 0});
  return hits_;
}

Object* EventSystem::Raycast(Vector2 screen) { return HitTop(screen); }

Object* EventSystem::HitTop(Vector2 screen) {
  // The list is rebuilt for each query, since a handler run earlier in the same frame may have
  // moved, hidden or destroyed what was drawn.
  Canvas::RefreshRoots();
  DrawList::Build();
  const auto& items = DrawList::Items();
  for (size_t i = items.size(); i-- > 0;)
    if (TakesHit(items[i], screen)) return items[i].graphic->gameObject();
  return behind_ ? behind_(screen) : nullptr;
}

InputField* EventSystem::focused() const { return focus_.Get(); }

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focus_.Get();
  if (old == field) return;
  // The new focus is stored before the old field's events run, so an onEndEdit listener that asks
  // focused() gets the new field, and one that sets the focus again does not end the old edit
  // twice.
  focus_ = field;
  if (old) {
    old->SetComposition("");
    old->onEndEdit.Invoke();
  }
}

void EventSystem::DropFocus(InputField* field) {
  // A field that no longer has the focus must not take it from the one that does.
  if (focus_.Get() == field) focus_ = nullptr;
}

void EventSystem::Process() {
  Input::BeginFrame();
  Canvas::RefreshRoots();
  // Handlers may queue more; those wait for the next frame.
  work_.swap(queue_);
  const double now = Time::Exact();
  guard_.Sample(now);
  if (hook_) hook_->BeforeEvents();
  for (size_t i = 0; i < work_.size(); ++i) {
    const Queued& e = work_[i];
    if (!e.finger) {
      guarded_ = false;
    } else if (e.kind == Kind::Down) {
      // A held-back press is dropped whole: guarded_ stays set so that its moves and its release
      // are skipped too, else handlers would see a release without a press. The release clears it.
      guarded_ = guard_.Left(e.pos, now) > 0;
      guard_.Watch(e.pos, now);
      if (guarded_) continue;
    } else if (e.kind == Kind::Up) {
      guard_.Watch(e.pos, now);
      if (guarded_) {
        guarded_ = false;
        continue;
      }
    } else if (e.kind == Kind::Move && guarded_) {
      continue;
    }
    // The comparison relies on Down, Move and Up standing first in Kind; text and key events never
    // reach the hook.
    if (hook_ && e.kind <= Kind::Up &&
        hook_->Take(e.kind == Kind::Down ? PointerHook::Phase::Down
                    : e.kind == Kind::Up ? PointerHook::Phase::Up : PointerHook::Phase::Move, e.pos))
      continue;
    switch (e.kind) {
      case Kind::Down: Down(e.pos); break;
      case Kind::Move:
        // Hovering moves in a row: only the last one matters.
        if (!pressed_ && i + 1 < work_.size() && work_[i + 1].kind == Kind::Move) break;
        Move(e.pos);
        break;
      case Kind::Up: Up(e.pos); break;
      case Kind::Text:
        if (InputField* f = focused(); f && f->IsInteractable()) f->Append(e.text);
        break;
      case Kind::Composition:
        if (InputField* f = focused(); f && f->IsInteractable()) f->SetComposition(e.text);
        break;
      case Kind::Key: Key(e.text, e.down, e.repeat); break;
    }
  }
  work_.clear();
}

double EventSystem::PressGuardLeft(Vector2 screen) { return guard_.Left(screen, Time::Exact()); }

void EventSystem::Dispatch(PointerHook::Phase phase, Vector2 p) {
  switch (phase) {
    case PointerHook::Phase::Down: Down(p); break;
    case PointerHook::Phase::Move: Move(p); break;
    case PointerHook::Phase::Up: Up(p); break;
  }
}

void EventSystem::Move(Vector2 p) {
  data_.delta = p - data_.position;
  data_.position = p;
  Input::ApplyPointer(p, 0);
  data_.hovered = HitTop(p);
  if (!pressed_ || !data_.pointerDrag) return;
  // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 and
  // starts the drag. The same move then sends the first OnDrag below, so begin-drag comes first.
  if (!data_.dragging && (p - data_.pressPosition).Length() >= dragThreshold) {
    data_.dragging = true;
    Send<IBeginDragHandler>(data_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  if (data_.dragging) Send<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Down(Vector2 p) {
  if (pressed_) Up(data_.position);  // a release we never heard of
  data_.delta = p - data_.position;
  data_.position = data_.pressPosition = p;
  Input::ApplyPointer(p, 1);
  Object* hit = HitTop(p);
  data_.hovered = data_.rawPointerPress = hit;
  data_.dragging = false;
  pressed_ = true;

  // A hit on a child of the focused field counts as inside it and keeps the focus; a press on
  // nothing ends the edit.
  if (InputField* f = focused(); f && !(hit && IsWithin(hit, f->gameObject()))) SetFocus(nullptr);

  Object* down = HandlerAbove<IPointerDownHandler>(hit);
  clickTarget_ = HandlerAbove<IPointerClickHandler>(hit);
  // Pointer-up goes to the press handler if there is one, else to the click handler, else to the
  // nearest up handler. clickTarget_ is kept apart, as the click may belong to another object.
  Object* press = down ? down : clickTarget_.Get();
  data_.pointerPress = press ? press : HandlerAbove<IPointerUpHandler>(hit);
  data_.pointerDrag = HandlerAbove<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
  if (down) Send<IPointerDownHandler>(Ref<Object>(down), [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Up(Vector2 p) {
  if (!pressed_) {
    if (p != data_.position) Move(p);
    return;
  }
  // The pointer may have travelled since the last move; that travel counts.
  if (p != data_.position) Move(p);
  Input::ApplyPointer(p, -1);
  Object* hit = HitTop(p);
  data_.hovered = hit;
  pressed_ = false;
  // Kept in a local because a handler may call Reset, which clears data_; the release of a drag
  // must still not turn into a click.
  const bool dragged = data_.dragging;
  if (dragged) {
    if (Object* drop = HandlerAbove<IDropHandler>(hit))
      Send<IDropHandler>(Ref<Object>(drop), [&](IDropHandler& h) { h.OnDrop(data_); });
    Send<IEndDragHandler>(data_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  Send<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  if (!dragged && clickTarget_ && HandlerAbove<IPointerClickHandler>(hit) == clickTarget_.Get()) {
    // Releases on one target at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1: the last gap, 0.4, is
    // over the limit.
    const bool again = lastClicked_ == clickTarget_ && Time::time - data_.clickTime <= kDoubleClickSeconds;
    data_.clickCount = again ? data_.clickCount + 1 : 1;
    data_.clickTime = Time::time;
    lastClicked_ = clickTarget_;
    // Send re-checks its target by reference after each call. A copy keeps a handler that calls
    // CancelClick from cutting off the remaining click handlers.
    Ref<Object> target = clickTarget_;
    Send<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.rawPointerPress = nullptr;
  clickTarget_ = nullptr;
}

void EventSystem::Key(const std::string& name, bool down, bool repeat) {
  // Key state is updated before any focus test, so releases and keys pressed with no field focused
  // are recorded too.
  Input::ApplyKey(name, down, repeat);
  if (!down) return;
  if (name == "Tab") {
    if (!repeat) FocusNext(Input::GetKey("LeftShift") || Input::GetKey("RightShift") || Input::GetKey("Shift"));
    return;
  }
  InputField* f = focused();
  if (!f || !f->IsInteractable()) return;
  if (name == "Backspace") f->Backspace();
  else if (IsEnter(name) && !repeat) f->Submit();
}

void EventSystem::FocusNext(bool backwards) {
  DrawList::Build();
  const auto& fields = DrawList::InputFields();
  const int n = static_cast<int>(fields.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (fields[static_cast<size_t>(i)] == focused()) at = i;
  for (int step = 1; step <= n; ++step) {
    // With 3 fields and the first focused, one step back gives -1 % 3 = -1, which the next line
    // turns into 2, the last. With none focused the walk starts at the first field, or at the last
    // when going backwards. Step n returns to the starting field, so the loop ends even if no
    // field is interactable.
    int i = at < 0 ? (backwards ? n - step : step - 1) : (at + (backwards ? -step : step)) % n;
    if (i < 0) i += n;
    InputField* f = fields[static_cast<size_t>(i)];
    if (f->IsInteractable()) {
      f->Focus();
      return;
    }
  }
}

void EventSystem::Reset() {
  queue_.clear();
  work_.clear();
  hits_.clear();
  data_ = PointerEventData{};
  clickTarget_ = lastClicked_ = nullptr;
  pressed_ = false;
  // Cleared directly, not through SetFocus, so no onEndEdit fires. The hook, the behind raycaster
  // and its places stay installed.
  focus_ = nullptr;
  guard_.Reset();
  guarded_ = false;
  if (hook_) hook_->Reset();
}

}  // namespace ds

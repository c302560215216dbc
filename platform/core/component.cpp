/*
 * Keeps a component's enabled, awake and destroyed flags in step with its hooks, and passes tasks
 * and delayed calls to the scheduler with the component as owner. Hooks run from SetEnabled only
 * when the object is live in the world.
 */
#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace ds {

// The object link and the awoken, started and notified flags keep their defaults, so a copy goes
// through its own Awake and Start.
Component::Component(const Component& o) : Handled(o), type_(o.type_), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
RectTransform* Component::rectTransform() const { return object_->rectTransform(); }
const std::string& Component::name() const { return object_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  World::Get().StateChanged();
  if (!object_ || !World::Get().IsLive(object_)) return;
  if (on && object_->ActiveInHierarchy()) {
    if (!awoken) {
      awoken = true;
      Awake();
    }
    // Awake may have switched the component off, or a nested SetEnabled may have notified it
    // already; both are checked again.
    if (!enabledNotified && enabled_) {
      enabledNotified = true;
      OnEnable();
    }
  } else if (!on && enabledNotified) {
    enabledNotified = false;
    OnDisable();
  }
}

TaskId Component::StartTask(Task task) {
  if (destroyed_) return {};
  return Scheduler::Get().Start(this, std::move(task));
}

void Component::StopTask(TaskId id) { Scheduler::Get().Stop(id); }

void Component::StopAllTasks() {
  // Delayed calls are not tasks: they keep their schedule.
  Scheduler::Get().StopTasksOf(this);
}

void Component::Invoke(const std::string& method, float seconds) {
  const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
  if (!m) {
    Debug::Log("Invoke: " + (type_ ? type_->name : std::string("component")) + " has no method '" + method + "'");
    return;
  }
  // The stored call holds a raw `this`, so it must not outlast the component; MarkDestroyed stops
  // the owner's scheduled work.
  Scheduler::Get().Invoke(this, method, seconds, [this, m] { m->call(this, MethodArg{}); });
}

void Component::CancelInvoke(const std::string& method) { Scheduler::Get().CancelInvoke(this, method); }

bool Component::IsInvoking(const std::string& method) const { return Scheduler::Get().IsInvoking(this, method); }

void Component::MarkDestroyed() {
  // A second call does nothing, so the cleanup runs once.
  if (destroyed_) return;
  destroyed_ = true;
  World::Get().StateChanged();
  Scheduler::Get().StopAllOf(this);
  Invalidate();
}

}  // namespace ds

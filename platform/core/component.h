#pragma once
// Behaviour attached to an object. Hooks run in the order of the frame:
// Awake (first time active), OnEnable/OnDisable, Start (before the first
// Update), Update, OnDestroy.
#include <string>

#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/task.h"

namespace ds {

class Object;
class Transform;
class RectTransform;

class Component : public Handled {
 public:
  Component() = default;
  Component(const Component& o);  // copies authored state only (for Instantiate)
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object* gameObject() const { return object_; }
  Transform& transform() const;
  RectTransform* rectTransform() const;
  const std::string& name() const;
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Tasks owned by this component.
  TaskId StartTask(Task task);
  void StopTask(TaskId id);
  void StopAllTasks();

  // Delayed calls, by member or by registered method name.
  template <class T>
  void Invoke(void (T::*method)(), float seconds);
  void Invoke(const std::string& method, float seconds);
  void CancelInvoke(const std::string& method = "");
  bool IsInvoking(const std::string& method = "") const;

  // Used by the engine.
  void SetType(const TypeInfo* t) { type_ = t; }
  void Attach(Object* o) { object_ = o; }
  bool awoken = false;
  bool started = false;
  bool enabledNotified = false;  // OnEnable has run without a matching OnDisable
  void MarkDestroyed();

 private:
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
};

}  // namespace ds

#include "platform/core/object.h"

namespace ds {

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_ ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
  T* self = static_cast<T*>(this);
  Scheduler::Get().Invoke(this, "", seconds, [self, method] { (self->*method)(); });
}

}  // namespace ds

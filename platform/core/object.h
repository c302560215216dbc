#pragma once
// Scene objects: a name, a tag, an active flag, a parent, ordered children,
// ordered components and a transform.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace ds {

class Component;
class World;

// One segment of an object path: "Cell[2]" -> ("Cell", 2), "Cell" -> ("Cell", 0).
// False when it cannot name an object ("", "Cell[", "Cell[x]").
bool SplitPathSegment(std::string_view seg, std::string_view& name, int& k);

class Object : public Handled {
 public:
  explicit Object(std::string name = "Object", bool rect = true);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag;

  // Activity
  bool activeSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Tree
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* GetChild(int i) const;
  Object* FindChild(const std::string& pathFromHere) const;  // "A/B", "A[1]/B"
  void SetParent(Object* newParent, bool keepWorldPosition = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // past the end means last
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  std::string Path() const;  // names from the root, joined by "/"
  bool IsTemplate() const;   // part of a template, not of a scene
  bool IsDestroyed() const { return destroyed_; }
  int sceneId() const;       // the scene it belongs to (its root's)

  // Transform
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  RectTransform* rectTransform() const {
    return transform_->IsRect() ? static_cast<RectTransform*>(transform_.get()) : nullptr;
  }

  // Components
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Used by the engine.
  std::unique_ptr<Object> TakeChild(Object* c);
  void AdoptChild(std::unique_ptr<Object> c, int index = -1);
  void MarkDestroyed();
  void RunAwakeIfActive();  // Awake/OnEnable for newly active components, whole subtree
  void NotifyActiveChanged(bool nowActive);
  int rootScene = 0;  // for roots: which scene owns it (see World)
  bool templateRoot = false;

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<Transform> transform_;
  friend class World;
};

}  // namespace ds

#include "platform/core/component.h"

namespace ds {

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  raw->SetType(TypeOf<T>());
  AddComponent(std::move(c));
  return raw;
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_)
    if (includeInactive || ch->activeSelf())
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& ch : children_)
    if (includeInactive || ch->activeSelf()) ch->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive || ActiveInHierarchy()) CollectInChildren(out, includeInactive);
  return out;
}

// True when `o` is `ancestor` or lies under it; no object lies anywhere.
inline bool IsWithin(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace ds

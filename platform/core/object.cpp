/*
 * Keeps the scene tree: each object owns its children and components, while the World holds the
 * roots of scenes. Moving an object takes its unique_ptr out of one list and puts it into another,
 * through TakeChild and AdoptChild or their World counterparts. NotifyActiveChanged carries a
 * change of activity down the subtree and runs the Awake, OnEnable and OnDisable hooks. Those
 * hooks may change the tree in mid-walk, so the walk keeps checking its state.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <charconv>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace ds {

Object::Object(std::string n, bool rect)
    : name(std::move(n)), transform_(rect ? std::make_unique<RectTransform>(this) : std::make_unique<Transform>(this)) {}

Object::~Object() {
  // Children and components go first; their slots die with them.
  children_.clear();
  components_.clear();
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Only the ancestors count here: under an inactive parent the flag flips but no hook runs, since
  // the object was off and stays off.
  const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  World::Get().StateChanged();
  // The update order holds inactive objects too, so it needs no rebuild.
  if (parentActive && World::Get().IsLive(this)) NotifyActiveChanged(active);
}

void Object::NotifyActiveChanged(bool nowActive) {
  // Loops by index, because a hook may add a component and reallocate the vector, which would
  // break an iterator.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroyed()) continue;
    if (nowActive) {
      if (!c->awoken) {
        c->awoken = true;
        c->Awake();
      }
      // Awake may have disabled or destroyed the component or switched the object off, so
      // everything is read again. enabledNotified keeps OnEnable and OnDisable in pairs.
      if (c->enabled() && !c->enabledNotified && !c->IsDestroyed() && ActiveInHierarchy()) {
        c->enabledNotified = true;
        c->OnEnable();
      }
    } else if (c->enabledNotified) {
      c->enabledNotified = false;
      c->OnDisable();
      c->StopAllTasks();  // tasks end when their object is switched off
    }
    // A hook changed things under us. Below the object switched, activeSelf
    // stays true while the hierarchy goes off, so the hierarchy is what counts.
    if (destroyed_ || ActiveInHierarchy() != nowActive) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Object* ch = children_[i].get();
    if (ch->activeSelf_) ch->NotifyActiveChanged(nowActive);
  }
}

void Object::RunAwakeIfActive() {
  if (ActiveInHierarchy() && World::Get().IsLive(this)) NotifyActiveChanged(true);
}

Object* Object::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

bool SplitPathSegment(std::string_view seg, std::string_view& name, int& k) {
  k = 0;
  name = seg;
  const auto lb = seg.find('[');
  if (lb == std::string_view::npos) return !seg.empty() && seg.find(']') == std::string_view::npos;
  // For "Cell[2]" lb is 4 and the size 7, so the digits are the one character at 5; "Cell[]" stops
  // here, as 4 + 2 reaches its size of 6.
  if (seg.back() != ']' || lb + 2 >= seg.size()) return false;
  const std::string_view digits = seg.substr(lb + 1, seg.size() - lb - 2);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || p != digits.data() + digits.size() || k < 0) return false;
  name = seg.substr(0, lb);
  return !name.empty();
}

Object* Object::FindChild(const std::string& path) const {
  const Object* cur = this;
  size_t start = 0;
  // With <= an empty path or a trailing slash yields an empty segment, which is refused: "A/"
  // finds nothing rather than A.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part;
    int k = 0;
    if (!SplitPathSegment(std::string_view(path).substr(start, slash - start), part, k)) return nullptr;
    const Object* next = nullptr;
    // k counts down over live children of that name: for "A[1]" the first match lowers it from 1
    // to 0 and the second is taken.
    for (const auto& ch : cur->children_)
      if (!ch->destroyed_ && ch->name == part && k-- == 0) {
        next = ch.get();
        break;
      }
    cur = next;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

std::unique_ptr<Object> Object::TakeChild(Object* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  World::Get().TreeChanged();
  return out;
}

void Object::AdoptChild(std::unique_ptr<Object> c, int index) {
  c->parent_ = this;
  if (index < 0 || index >= childCount()) children_.push_back(std::move(c));
  else children_.insert(children_.begin() + index, std::move(c));
  World::Get().TreeChanged();
}

void Object::SetParent(Object* newParent, bool keepWorldPosition) {
  if (newParent == parent_ || newParent == this) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) {
      Debug::Log("SetParent: '" + name + "' cannot become a child of its own child");
      return;
    }
  World& w = World::Get();
  const bool wasActive = ActiveInHierarchy() && w.IsLive(this);
  const Vector3 worldPos = transform_->position();
  const Vector3 worldScale = transform_->lossyScale();
  // self now owns this object and must be handed on before returning. Null means the list did not
  // hold it, and nothing has changed yet.
  std::unique_ptr<Object> self = parent_ ? parent_->TakeChild(this) : w.TakeRoot(this);
  if (!self) return;
  if (newParent) newParent->AdoptChild(std::move(self));
  else w.InsertRoot(std::move(self));
  if (keepWorldPosition) {
    const Vector3 ps = newParent ? newParent->transform_->lossyScale() : Vector3::One();
    // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; a parent axis of 0 cannot
    // be divided out, so the world value is stored.
    auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_->SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    transform_->SetPosition(worldPos);
  }
  const bool nowActive = ActiveInHierarchy() && w.IsLive(this);
  if (nowActive != wasActive && activeSelf_) NotifyActiveChanged(nowActive);
}

int Object::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::Get().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::SetSiblingIndex(int index) {
  World& w = World::Get();
  Object* parentBefore = parent_;
  std::unique_ptr<Object> self = parent_ ? parent_->TakeChild(this) : w.TakeRoot(this);
  if (!self) return;
  // AdoptChild takes a negative index as "append", so it is raised to 0 to mean first.
  if (index < 0) index = 0;
  if (parentBefore) parentBefore->AdoptChild(std::move(self), index);
  else w.InsertRoot(std::move(self), index);
}

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

bool Object::IsTemplate() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->templateRoot;
}

int Object::sceneId() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->rootScene;
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->Attach(this);
  components_.push_back(std::move(c));
  World::Get().TreeChanged();
  if (ActiveInHierarchy() && World::Get().IsLive(this)) {
    // Set before the call, so a hook that toggles activity cannot run Awake twice. On an inactive
    // object Awake waits for NotifyActiveChanged.
    raw->awoken = true;
    raw->Awake();
    if (raw->enabled() && !raw->IsDestroyed() && !raw->enabledNotified) {
      raw->enabledNotified = true;
      raw->OnEnable();
    }
  }
  return raw;
}

// Flags the whole subtree but does not free this object or its children; after Invalidate each Ref
// to it fails.
void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  World::Get().StateChanged();
  for (auto& c : components_) c->MarkDestroyed();
  for (auto& ch : children_) ch->MarkDestroyed();
  Invalidate();
}

}  // namespace ds

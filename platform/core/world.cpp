#include "platform/core/world.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ds {

World& World::Get() {
  static World w;
  return w;
}

Object* World::Create(const std::string& name, Object* parent, bool rect) {
  auto obj = std::make_unique<Object>(name, rect);
  Object* raw = obj.get();
  if (parent) {
    parent->AdoptChild(std::move(obj));
    raw->RunAwakeIfActive();
  } else {
    AddRoot(std::move(obj), currentScene_);
  }
  return raw;
}

void World::AddRoots(std::vector<std::unique_ptr<Object>> roots, int scene) {
  std::vector<Object*> added;
  for (auto& r : roots) {
    r->rootScene = scene;
    r->templateRoot = false;
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  TreeChanged();
  for (Object* o : added)
    if (IsLive(o)) o->RunAwakeIfActive();
}

void World::AddRoot(std::unique_ptr<Object> root, int scene) {
  std::vector<std::unique_ptr<Object>> one;
  one.push_back(std::move(root));
  AddRoots(std::move(one), scene);
}

std::unique_ptr<Object> World::TakeRoot(Object* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& p) { return p.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  TreeChanged();
  return out;
}

void World::InsertRoot(std::unique_ptr<Object> root, int index) {
  if (root->rootScene != kKeptScene) root->rootScene = currentScene_;
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
  else roots_.insert(roots_.begin() + index, std::move(root));
  TreeChanged();
}

bool World::IsLive(const Object* o) const {
  if (!o || o->destroyed_) return false;
  while (o->parent_) o = o->parent_;
  for (const auto& r : roots_)
    if (r.get() == o) return true;
  return false;
}

namespace {
void CollectComponents(const Object* o, std::vector<Component*>& out) {
  for (const auto& c : o->components()) out.push_back(c.get());
  for (const auto& ch : o->children()) CollectComponents(ch.get(), out);
}

// The hooks may destroy or add things inside the dying subtree, so they run
// over a list taken first. What a hook destroyed had its hooks then and is
// skipped here (its memory lives on until the end of the frame).
void DisableAndDestroyHooks(Object* o) {
  std::vector<Component*> all;
  CollectComponents(o, all);
  for (Component* c : all)
    if (!c->IsDestroyed()) {
      if (c->enabledNotified) {
        c->enabledNotified = false;
        c->OnDisable();
      }
      if (c->awoken && !c->IsDestroyed()) {
        c->awoken = false;  // OnDestroy runs once, even if a hook destroys this again
        c->OnDestroy();
      }
    }
}
}  // namespace

void World::Destroy(Object* o) {
  if (!o || o->destroyed_) return;
  // Inside a subtree whose hooks are running (a hook destroying a sibling),
  // it is detached already but has not had its hooks yet.
  bool live = IsLive(o);
  for (const Object* p = o->parent_; p && !live; p = p->parent_)
    live = std::find(dying_.begin(), dying_.end(), p) != dying_.end();
  // Detach at once, so finding and iterating no longer see it.
  std::unique_ptr<Object> owned = o->parent_ ? o->parent_->TakeChild(o) : TakeRoot(o);
  if (live) {
    dying_.push_back(o);
    DisableAndDestroyHooks(o);
    dying_.pop_back();
  }
  o->MarkDestroyed();
  if (owned) pendingFree_.push_back(std::move(owned));
  TreeChanged();
}

void World::Destroy(Component* c) {
  if (!c || c->IsDestroyed()) return;
  Object* o = c->gameObject();
  if (c->enabledNotified) {
    c->enabledNotified = false;
    c->OnDisable();
  }
  if (c->awoken) {
    c->awoken = false;
    c->OnDestroy();
  }
  c->MarkDestroyed();
  if (!o) return;
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    pendingFreeComponents_.push_back(std::move(*it));
    list.erase(it);
  }
  TreeChanged();
}

void World::KeepAlive(Object* o) {
  if (!o || o->destroyed_) return;
  if (o->parent_) o->SetParent(nullptr, true);  // only whole roots live on
  o->rootScene = kKeptScene;
}

namespace {
Object* FindIn(Object* o, const std::string& name) {
  if (!o->activeSelf()) return nullptr;
  if (o->name == name) return o;
  for (const auto& ch : o->children())
    if (Object* f = FindIn(ch.get(), name)) return f;
  return nullptr;
}
void TagIn(Object* o, const std::string& tag, std::vector<Object*>& out, bool first) {
  if (!o->activeSelf() || (first && !out.empty())) return;
  if (o->tag == tag) out.push_back(o);
  for (const auto& ch : o->children()) TagIn(ch.get(), tag, out, first);
}
}  // namespace

Object* World::Find(const std::string& nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    const std::string first = nameOrPath.substr(0, slash);
    for (const auto& r : roots_)
      if (r->activeSelf() && r->name == first) {
        Object* o = r->FindChild(nameOrPath.substr(slash + 1));
        if (o && o->ActiveInHierarchy()) return o;
      }
    return nullptr;
  }
  for (const auto& r : roots_)
    if (Object* f = FindIn(r.get(), nameOrPath)) return f;
  return nullptr;
}

Object* World::FindWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (const auto& r : roots_) TagIn(r.get(), tag, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Object*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (const auto& r : roots_) TagIn(r.get(), tag, out, false);
  return out;
}

void World::ClearScene(int newScene) {
  std::vector<Object*> doomed;
  for (const auto& r : roots_)
    if (r->rootScene != kKeptScene) doomed.push_back(r.get());
  for (Object* o : doomed) Destroy(o);
  currentScene_ = newScene;
}

void World::CollectActive(const Object* o, bool parentActive) {
  const bool on = parentActive && o->activeSelf_ && !o->destroyed_;
  for (const auto& c : o->components_) active_.push_back(on && c->enabled() && !c->IsDestroyed());
  for (const auto& ch : o->children_) CollectActive(ch.get(), on);
}

void World::RefreshActive() {
  if (activeVersion_ == stateVersion_ && activeOrderVersion_ == orderVersion_) return;
  active_.clear();
  for (const auto& r : roots_) CollectActive(r.get(), true);
  activeVersion_ = stateVersion_;
  activeOrderVersion_ = orderVersion_;
}

void World::Collect(Object* o) {
  for (const auto& c : o->components_) order_.push_back(c.get());
  for (const auto& ch : o->children_) Collect(ch.get());
}

const std::vector<Component*>& World::ComponentsInOrder() {
  if (orderVersion_ != version_) {
    order_.clear();
    for (const auto& r : roots_) Collect(r.get());
    orderVersion_ = version_;
  }
  return order_;
}

int World::AddPhase(Phase phase, std::function<void()> fn) {
  const int id = nextPhaseId_++;
  // A phase may add another (the HTTP client on its first request, sent
  // from a click): it joins once the list is no longer being walked.
  (runningPhases_ ? addedWhileRunning_ : phases_).push_back({id, static_cast<int>(phase), std::move(fn)});
  if (!runningPhases_) MergeAddedPhases();
  return id;
}

void World::MergeAddedPhases() {
  for (auto& p : addedWhileRunning_) phases_.push_back(std::move(p));
  addedWhileRunning_.clear();
  std::stable_sort(phases_.begin(), phases_.end(), [](const PhaseFn& a, const PhaseFn& b) { return a.order < b.order; });
}

void World::RemovePhase(int id) {
  // During a walk only marked: the function may be the one running.
  for (auto& p : phases_)
    if (p.id == id) p.removed = true;
  std::erase_if(addedWhileRunning_, [id](const PhaseFn& p) { return p.id == id; });
  if (!runningPhases_) std::erase_if(phases_, [](const PhaseFn& p) { return p.removed; });
}

void World::RunPhases(bool early) {
  runningPhases_ = true;
  bool anyRemoved = false;
  for (size_t i = 0; i < phases_.size(); ++i) {
    const PhaseFn& p = phases_[i];
    if ((p.order < static_cast<int>(Phase::Layout)) == early && !p.removed) p.fn();
    anyRemoved |= p.removed;
  }
  runningPhases_ = false;
  if (anyRemoved) std::erase_if(phases_, [](const PhaseFn& p) { return p.removed; });
  if (!addedWhileRunning_.empty()) MergeAddedPhases();
}

void World::Step(double dt) {
  Time::Advance(dt);
  // 1. input
  RunPhases(true);
  // 2. Start, 3. Update. The order list is not rebuilt while it is walked:
  // components added meanwhile start next frame.
  // Whether each component is active and enabled is taken from a list kept
  // while nothing switched on or off; once a hook changes that, the rest of
  // the walk asks each component itself.
  {
    const auto& order = ComponentsInOrder();
    RefreshActive();
    const uint64_t asOf = stateVersion_;
    for (size_t i = 0; i < order.size(); ++i) {
      Component* c = order[i];
      if (c->started) continue;
      if (stateVersion_ == asOf ? active_[i] : c->isActiveAndEnabled()) {
        c->started = true;
        c->Start();
      }
    }
  }
  {
    const auto& order = ComponentsInOrder();
    RefreshActive();
    const uint64_t asOf = stateVersion_;
    for (size_t i = 0; i < order.size(); ++i) {
      Component* c = order[i];
      if (c->started && (stateVersion_ == asOf ? active_[i] : c->isActiveAndEnabled())) c->Update();
    }
  }
  // 4. tasks and delayed calls
  Scheduler::Get().RunDue();
  // 5. layout, animation
  RunPhases(false);
  // 6. free, then the scene load
  SceneManager::ApplyPending();
  FreePending();
}

void World::FreePending() {
  Scheduler::Get().FreeFinished();
  if (pendingFree_.empty() && pendingFreeComponents_.empty()) return;
  // Freeing may destroy more (a destructor never calls game code, so no loop).
  pendingFree_.clear();
  pendingFreeComponents_.clear();
  TreeChanged();
}

void World::Reset() {
  std::vector<Object*> all;
  for (const auto& r : roots_) all.push_back(r.get());
  for (Object* o : all) Destroy(o);
  FreePending();
  Scheduler::Get().Clear();
  currentScene_ = 0;
}

}  // namespace ds

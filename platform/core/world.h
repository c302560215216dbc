#pragma once
// The live scene tree: roots of the loaded scene and of kept-alive objects,
// destruction, finding, and the frame loop (steps 1 to 6).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace ds {

enum class Phase {
  Tracking = -10, // step 1, first: the book camera's newest pages, before taps use them
  Input = 0,      // step 1: platform input, event dispatch
  Layout = 50,    // step 5: grid layouts
  Animation = 60, // step 5: animators, after layout so clips win
};

class World {
 public:
  static World& Get();
  static constexpr int kKeptScene = -1;

  // Creates an object under `parent`, or as a root of the current scene.
  Object* Create(const std::string& name, Object* parent = nullptr, bool rect = true);
  // Adds finished trees as roots of `scene`, then wakes them in tree order.
  void AddRoots(std::vector<std::unique_ptr<Object>> roots, int scene);
  void AddRoot(std::unique_ptr<Object> root, int scene);
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  std::unique_ptr<Object> TakeRoot(Object* root);
  void InsertRoot(std::unique_ptr<Object> root, int index = -1);
  bool IsLive(const Object* o) const;

  void Destroy(Object* o);
  void Destroy(Component* c);
  void KeepAlive(Object* o);
  Object* Find(const std::string& nameOrPath) const;
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;

  int currentScene() const { return currentScene_; }
  // Destroys every root not kept alive; the next roots belong to `newScene`.
  void ClearScene(int newScene);

  // The frame: steps 1 to 6. Drawing (step 7) belongs to the front end.
  void Step(double dt);
  int AddPhase(Phase phase, std::function<void()> fn);
  void RemovePhase(int id);
  void TreeChanged() { ++version_; }
  void FreePending();
  // Everything gone: objects, tasks, phases stay (tests start afresh).
  void Reset();

  // Components of live objects in tree order (rebuilt when the tree changed).
  const std::vector<Component*>& ComponentsInOrder();

 private:
  World() = default;
  void Collect(Object* o);
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> pendingFree_;
  std::vector<std::unique_ptr<Component>> pendingFreeComponents_;
  std::vector<Component*> order_;
  std::vector<const Object*> dying_;  // subtrees whose destroy hooks are running
  uint64_t version_ = 1, orderVersion_ = 0;
  int currentScene_ = 0;
  struct PhaseFn {
    int id;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<PhaseFn> phases_;
  std::vector<PhaseFn> addedWhileRunning_;  // joins phases_ after the frame step that added it
  bool runningPhases_ = false;
  int nextPhaseId_ = 1;
  void RunPhases(bool early);
  void MergeAddedPhases();
  friend class Object;
};

// The names game code uses.
Object* Instantiate(const Object* original, Object* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* component, Object* parent = nullptr) {
  Object* copy = Instantiate(component->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}
inline void Destroy(Object* o) { World::Get().Destroy(o); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline Object* Find(const std::string& nameOrPath) { return World::Get().Find(nameOrPath); }
inline Object* FindWithTag(const std::string& tag) { return World::Get().FindWithTag(tag); }
// The first component of type T on an active object, roots in order, each
// tree depth first (parent before children); null when there is none.
// FindObjectOfType<Canvas>() is the first canvas of the loaded scenes.
template <class T>
T* FindObjectOfType() {
  for (const auto& r : World::Get().roots())
    if (T* t = r->template GetComponentInChildren<T>()) return t;
  return nullptr;
}
inline void KeepAlive(Object* o) { World::Get().KeepAlive(o); }

}  // namespace ds

/*
 * Swaps the running scene for another by name or list index. LoadScene only records a request,
 * ApplyPending carries it out later, and LoadNow does the actual swap: it builds the new object
 * tree first and touches the World only once that has succeeded. The scene list and builder must
 * be set beforehand, or loads are refused.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace ds {
namespace {
struct SceneState {
  std::vector<std::string> names;
  SceneManager::Builder builder;
  std::string active;
  std::string pending;
  bool hasPending = false;
  int nextSceneId = 1;
};
SceneState& S() {
  static SceneState s;
  return s;
}
}  // namespace

void SceneManager::SetSceneList(std::vector<std::string> names) { S().names = std::move(names); }
const std::vector<std::string>& SceneManager::SceneList() { return S().names; }
void SceneManager::SetBuilder(Builder builder) { S().builder = std::move(builder); }

int SceneManager::IndexOf(const std::string& name) {
  const auto& n = S().names;
  auto it = std::find(n.begin(), n.end(), name);
  return it == n.end() ? -1 : static_cast<int>(it - n.begin());
}

// There is one slot, so a later request in the same frame replaces an earlier one. The name is
// checked only in LoadNow.
void SceneManager::LoadScene(const std::string& name) {
  S().pending = name;
  S().hasPending = true;
}

void SceneManager::LoadScene(int index) {
  const auto& n = S().names;
  if (index < 0 || index >= static_cast<int>(n.size())) {
    Debug::Log("Scene index " + std::to_string(index) + " is not in the scene list; staying in '" + S().active + "'");
    return;
  }
  LoadScene(n[static_cast<size_t>(index)]);
}

bool SceneManager::LoadNow(const std::string& name) {
  auto& s = S();
  if (IndexOf(name) < 0) {
    Debug::Log("Scene '" + name + "' is not in the scene list; staying in '" + s.active + "'");
    return false;
  }
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;
  if (!s.builder || !s.builder(name, roots, error)) {
    Debug::Log("Scene '" + name + "' could not be loaded: " + (s.builder ? error : "no scene loader") +
               "; staying in '" + s.active + "'");
    return false;
  }
  World& w = World::Get();
  const int id = s.nextSceneId++;
  w.ClearScene(id);
  w.FreePending();
  s.active = name;
  w.AddRoots(std::move(roots), id);
  return true;
}

void SceneManager::ApplyPending() {
  auto& s = S();
  if (!s.hasPending) return;
  // Cleared before loading, so a request made during the load stays for the next call; the copy
  // below keeps such a request from changing the name in use.
  s.hasPending = false;
  const std::string name = s.pending;
  LoadNow(name);
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }
int SceneManager::ActiveSceneIndex() { return IndexOf(S().active); }

void SceneManager::Reset() {
  auto& s = S();
  // The scene list, builder and id counter are kept.
  s.active.clear();
  s.pending.clear();
  s.hasPending = false;
}

}  // namespace ds

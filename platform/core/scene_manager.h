#pragma once
// Scenes by name or index. A load requested during a frame is applied at the
// end of that frame (step 6), after the requesting operation has returned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ds {

class Object;

class SceneManager {
 public:
  // Builds the named scene's root objects, or returns false with `error`.
  using Builder = std::function<bool(const std::string& name, std::vector<std::unique_ptr<Object>>& roots,
                                     std::string& error)>;
  static void SetSceneList(std::vector<std::string> names);
  static const std::vector<std::string>& SceneList();
  static void SetBuilder(Builder builder);

  static void LoadScene(const std::string& name);
  static void LoadScene(int index);
  // Applies a load at once (start-up, tests); false when it was refused.
  static bool LoadNow(const std::string& name);
  static void ApplyPending();

  static const std::string& ActiveSceneName();
  static int ActiveSceneIndex();
  static int IndexOf(const std::string& name);
  static void Reset();
};

}  // namespace ds

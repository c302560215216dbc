#pragma once
// An animation controller (content/anim/*.json): layers of states, the
// transitions between them, and the clips the states play. Loaded once and
// shared by every animator that names it; never changed after loading.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/core/asset.h"

namespace ds {

struct AnimState {
  std::string name;
  int clip = -1;  // index into clips; -1: an empty state
  float speed = 1;
  bool loop = false;
};

struct AnimTransition {
  static constexpr int kAny = -1;
  int from = kAny;     // state index, or kAny
  int to = 0;
  int trigger = -1;    // index into triggers; -1: none
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of `from` at which it may fire
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int FindState(std::string_view stateName) const;  // -1 when absent
};

// One animated property of one object (the animator's own for an empty path).
struct AnimBinding {
  std::string path;
  const AnimProperty* property = nullptr;
};

class AnimatorController : public Asset {
 public:
  // A state without a clip lasts this long (so exit times still work).
  static constexpr float kEmptyStateLength = 1;

  std::vector<AnimLayer> layers;
  std::vector<AnimationClip> clips;
  std::vector<AnimBinding> bindings;
  std::vector<std::string> triggers;

  int FindTrigger(std::string_view triggerName) const;  // -1 when absent
  const AnimationClip* ClipOf(const AnimState& s) const;
  float ClipLength(const AnimState& s) const;

  // Builds a controller from its file text (JSON with comments); null with
  // `error` naming the place of the first fault.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, std::string& error);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);
  // Reads a content-relative file (what the asset loader does).
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string& error);
};

}  // namespace ds

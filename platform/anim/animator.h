#pragma once
// Plays an animation controller on its object: one current state per layer,
// moved by triggers and exit times, evaluated once a frame in the animation
// phase (after layout). Later layers blend over earlier ones by weight.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace ds {

struct AnimatorStateInfo {
  std::string name;          // empty when the layer does not exist
  float normalizedTime = 0;  // 1 per pass through the clip; keeps counting past 1
  float length = 0;          // seconds one pass takes at the state's speed
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 1;
};

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;  // multiplies every state's speed

  Animator() = default;
  Animator(const Animator& o);  // authored fields only
  ~Animator() override;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Starts a state at once (the coming evaluation shows its first pose).
  // layer -1: the first layer that has the state.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentClips(int layer) const;
  int layerCount() const;

  // Looks up the animated children again (after children were added).
  void Rebind();
  // Advances by dt seconds and writes the pose (the frame phase does this).
  void Evaluate(float dt);
  static void EvaluateAll(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerRun {
    int state = 0;
    double time = 0;  // seconds into the clip (already scaled by speed)
    bool fresh = true;  // entered since the last evaluation: not advanced yet
    float weight = 1;
    int left = -1;       // state left by its exit time this frame, whose end pose still shows
    double leftTime = 0;
  };
  // Follows `controller`; false when there is none.
  bool Sync() const;
  void Restart() const;
  void BindTargets() const;
  void Enter(LayerRun& r, int state, double time) const;
  double Normalized(int layer) const;
  void Advance(int layer, double dt);
  void Apply();
  void ApplyClip(const AnimationClip& clip, double time, bool loop, float weight, bool onlyUnmarked);
  bool LayerOk(int layer, const char* what) const;

  mutable const AnimatorController* bound_ = nullptr;
  mutable std::shared_ptr<AnimatorController> keep_;  // the bound controller stays alive
  mutable std::vector<LayerRun> layers_;
  mutable std::vector<uint8_t> triggers_, usedTriggers_;
  mutable std::vector<Ref<Object>> targets_;
  mutable std::vector<AnimValue> rest_, value_;
  mutable std::vector<uint8_t> hasRest_, touched_;
  mutable std::vector<uint32_t> mark_;  // bindings the current layer's state animates
  uint32_t markStamp_ = 0;
  mutable bool warned_ = false;
};

}  // namespace ds

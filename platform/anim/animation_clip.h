#pragma once
// A clip: a length and key frames on curves. A curve animates one property
// of the animator's object or of a child named by path.
#include <string>
#include <vector>

#include "platform/anim/anim_bindings.h"

namespace ds {

struct AnimCurve {
  int binding = 0;      // index into the controller's binding table
  int components = 0;   // numbers this curve writes (the rest stay as they are)
  bool step = false;    // numbers held from key to key instead of interpolated
  std::vector<float> times;       // seconds, not decreasing
  std::vector<AnimValue> values;  // one per time

  // The value at clip time t (clamped to the first and last keys).
  void Sample(float t, bool discrete, AnimValue& out) const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;  // seconds
  std::vector<AnimCurve> curves;
};

}  // namespace ds

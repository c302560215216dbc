#pragma once
// Two volumes a teacher sets: effects (the clips under sounds/fx/) and
// voice (everything else: narration, spoken texts, the games' spoken lines).
// Every AudioSource multiplies its volume by the one its clip belongs to.
#include <string_view>

namespace ds {

struct AudioMix {
  static inline float voice = 1;
  static inline float effects = 1;
  static float GainFor(std::string_view clipPath) {
    return clipPath.starts_with("sounds/fx/") ? effects : voice;
  }
};

}  // namespace ds

#pragma once
#include <cstdint>

namespace ds {

// Frame clock. The engine keeps an exact double clock and publishes the
// 32-bit views that game code reads.
class Time {
 public:
  static inline float deltaTime = 0;
  static inline float time = 0;
  static inline int frameCount = 0;
  static double Exact() { return exact; }
  static void Advance(double dt) {
    exact += dt;
    deltaTime = static_cast<float>(dt);
    time = static_cast<float>(exact);
    ++frameCount;
  }
  static void Reset() {
    exact = 0;
    deltaTime = 0;
    time = 0;
    frameCount = 0;
  }

 private:
  static inline double exact = 0;
};

}  // namespace ds

#pragma once
#include <cstdint>

namespace ds {

// One seedable generator for the whole game, so a seeded run replays exactly.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Integers: min inclusive, max exclusive; returns min when max <= min.
  static int Range(int min, int max);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  static float Value();  // [0, 1]
  static uint64_t NextU64();
};

}  // namespace ds

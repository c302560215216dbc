#pragma once
#include <cstdint>

namespace ds {

// One seedable generator for the whole game, so a seeded run replays exactly.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Seeds from the system's random source (the clock where there is none)
  // and returns the seed, so a run can be replayed with InitState. Start-up
  // calls it once; until then the stream is the same in every run.
  static uint64_t SeedFromSystem();
  // Integers: min inclusive, max exclusive; returns min when max <= min.
  static int Range(int min, int max);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  static float Value();  // [0, 1]
  static uint64_t NextU64();
};

}  // namespace ds

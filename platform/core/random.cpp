/*
 * Draws random numbers from one 256-bit state shared by the whole program, so the order of calls
 * decides which caller gets which value. InitState replaces that state from a seed, NextU64 steps
 * it, and the integer and float draws are derived from NextU64.
 */
#include "platform/core/random.h"

#include <chrono>
#include <exception>
#include <random>

namespace ds {
namespace {
// splitmix64 to spread the seed, xoshiro256** for the stream: the same
// sequence on every platform, unlike the standard distributions.
uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  // SplitMix advances `seed` by reference, so the four words differ and the state cannot become
  // all zero, from which xoshiro would yield only zeros.
  for (auto& s : g_state) s = SplitMix(seed);
}

uint64_t Random::SeedFromSystem() {
  uint64_t seed = 0;
  try {
    std::random_device source;
    seed = (static_cast<uint64_t>(source()) << 32) ^ source();
  } catch (const std::exception&) {
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  InitState(seed);
  return seed;
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
  const uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, so even INT_MIN to INT_MAX does not overflow.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // With a span of 6 the remainder is 3, so the top four values are drawn again and each result
  // keeps an equal share.
  uint64_t v;
  do v = NextU64();
  while (v >= limit);
  return static_cast<int>(min + static_cast<int64_t>(v % span));
}

// The top 24 bits over 16777215, so 0 and exactly 1 can both come out.
float Random::Value() { return static_cast<float>((NextU64() >> 40) / static_cast<double>((1ull << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace ds

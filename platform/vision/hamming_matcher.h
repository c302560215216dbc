#pragma once
// Brute-force Hamming matching of packed 256-bit descriptors: for every query
// the best and second-best model descriptor, by popcount. Fast enough for a
// book of a dozen pages at a thousand points each; past that an LSH index
// would take its place behind the same call.
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/vision/page_features.h"

namespace ds {

inline Descriptor PackDescriptor(const uint8_t* bytes32) {
  Descriptor d{};
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 8; ++b) d[static_cast<size_t>(w)] |= static_cast<uint64_t>(bytes32[w * 8 + b]) << (8 * b);
  return d;
}

inline int HammingDistance(const Descriptor& a, const Descriptor& b) {
  return std::popcount(a[0] ^ b[0]) + std::popcount(a[1] ^ b[1]) + std::popcount(a[2] ^ b[2]) +
         std::popcount(a[3] ^ b[3]);
}

struct Match2 {
  int best = -1;          // index into the model
  int bestDistance = 257;
  int secondDistance = 257;
};

// Two nearest model descriptors for each query; `out` keeps its capacity.
void MatchTwoNearest(const std::vector<Descriptor>& query, const std::vector<Descriptor>& model,
                     std::vector<Match2>& out);

}  // namespace ds

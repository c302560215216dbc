#pragma once
// Hamming matching of packed 256-bit descriptors: for every query the best
// and second-best model descriptor, by popcount; brute force, or through an
// index whose cost grows slowly with the model (HammingIndex).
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

// Two nearest model descriptors found through an index: tables of
// descriptors keyed by a few of their bits (different bits in each table),
// each looked up at the query's key and at the keys one bit away. Close
// descriptors share a key in some table almost always, so the cost grows
// with the buckets visited, not with the model. Exact (the brute force
// above) for small models, where that is as fast.
class HammingIndex {
 public:
  void Build(const std::vector<Descriptor>& model);
  void Match(const std::vector<Descriptor>& query, std::vector<Match2>& out);
  size_t size() const { return model_.size(); }

 private:
  static constexpr int kTables = 6, kBits = 12;
  static constexpr size_t kExactBelow = 3000;
  uint32_t Key(const Descriptor& d, int table) const;
  std::vector<Descriptor> model_;
  std::vector<uint16_t> bits_;                  // kTables * kBits bit positions
  std::vector<uint32_t> start_;                 // per table, (1 << kBits) + 1 bucket starts
  std::vector<uint32_t> entries_;               // per table, model indices by key
  std::vector<uint32_t> seen_;                  // per model entry: the query that last visited it
  uint32_t stamp_ = 0;
};

}  // namespace ds

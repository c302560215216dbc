/*
 * Finds the nearest and second nearest model descriptor for each query, by a full scan for small
 * models and through hash tables for larger ones. Build picks the bit positions, keys every
 * descriptor in each table and stores the model indices grouped by key; Match forms the same keys
 * for a query and measures only what lies in nearby buckets. Match also writes visit marks into
 * the index, so one index must not serve two threads at once.
 */
#include "platform/vision/hamming_matcher.h"

#include <algorithm>

namespace ds {

void MatchTwoNearest(const std::vector<Descriptor>& query, const std::vector<Descriptor>& model,
                     std::vector<Match2>& out) {
  out.assign(query.size(), Match2{});
  const size_t m = model.size();
  const Descriptor* md = model.data();
  for (size_t i = 0; i < query.size(); ++i) {
    const Descriptor q = query[i];
    // 257 is one above the largest possible distance, so the first descriptor is always taken. An
    // empty model leaves the index at -1.
    int best = 257, second = 257, at = -1;
    for (size_t j = 0; j < m; ++j) {
      const int d = HammingDistance(q, md[j]);
      // Distances 40, 30, 35 give best 30 and second 35. On a tie the earlier index stays best and
      // the equal distance becomes second.
      if (d < second) {
        if (d < best) {
          second = best;
          best = d;
          at = static_cast<int>(j);
        } else {
          second = d;
        }
      }
    }
    out[i] = {at, best, second};
  }
}

// The upper bits of a position choose the 64-bit word, the lower six the bit in it: position 200
// is bit 8 of word 3.
uint32_t HammingIndex::Key(const Descriptor& d, int table) const {
  uint32_t key = 0;
  const uint16_t* b = &bits_[static_cast<size_t>(table) * kBits];
  for (int i = 0; i < kBits; ++i) key |= static_cast<uint32_t>((d[b[i] >> 6] >> (b[i] & 63)) & 1u) << i;
  return key;
}

void HammingIndex::Build(const std::vector<Descriptor>& model) {
  model_ = model;
  seen_.assign(model_.size(), 0);
  stamp_ = 0;
  if (model_.size() < kExactBelow) return;
  // Fixed bit choices (a small generator, the same every run), no bit twice in a table.
  bits_.resize(static_cast<size_t>(kTables) * kBits);
  uint64_t x = 0x9e3779b97f4a7c15ull;
  for (int t = 0; t < kTables; ++t)
    for (int i = 0; i < kBits; ++i) {
      uint16_t pick;
      bool again;
      do {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        pick = static_cast<uint16_t>(x % 256);
        again = false;
        for (int j = 0; j < i; ++j) again = again || bits_[static_cast<size_t>(t * kBits + j)] == pick;
      } while (again);
      bits_[static_cast<size_t>(t * kBits + i)] = pick;
    }
  const size_t buckets = size_t{1} << kBits, n = model_.size();
  start_.assign(static_cast<size_t>(kTables) * (buckets + 1), 0);
  entries_.resize(static_cast<size_t>(kTables) * n);
  std::vector<uint32_t> keys(n);
  for (int t = 0; t < kTables; ++t) {
    uint32_t* st = &start_[static_cast<size_t>(t) * (buckets + 1)];
    // Counts go one slot above their key, so the running sum turns st[k] and st[k + 1] into the
    // bounds of bucket k. Keys 2, 0, 2 with four buckets give 0, 1, 1, 3, 3.
    for (size_t j = 0; j < n; ++j) ++st[(keys[j] = Key(model_[j], t)) + 1];
    for (size_t k = 0; k < buckets; ++k) st[k + 1] += st[k];
    // A copy to advance while placing entries; st itself must keep the starts for Match.
    std::vector<uint32_t> fill(st, st + buckets);
    uint32_t* en = &entries_[static_cast<size_t>(t) * n];
    for (size_t j = 0; j < n; ++j) en[fill[keys[j]]++] = static_cast<uint32_t>(j);
  }
}

void HammingIndex::Match(const std::vector<Descriptor>& query, std::vector<Match2>& out) {
  if (model_.size() < kExactBelow) {
    MatchTwoNearest(query, model_, out);
    return;
  }
  out.assign(query.size(), Match2{});
  const size_t buckets = size_t{1} << kBits, n = model_.size();
  for (size_t i = 0; i < query.size(); ++i) {
    // A new stamp per query makes all older marks stale without clearing seen_.
    if (++stamp_ == 0) {  // the stamps went round: start them afresh
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    const Descriptor q = query[i];
    int best = 257, second = 257, at = -1;
    for (int t = 0; t < kTables; ++t) {
      const uint32_t* st = &start_[static_cast<size_t>(t) * (buckets + 1)];
      const uint32_t* en = &entries_[static_cast<size_t>(t) * n];
      const uint32_t key = Key(q, t);
      // The query's own key first, then each key one bit away: 13 buckets per table.
      for (int flip = -1; flip < kBits; ++flip) {
        const uint32_t k = flip < 0 ? key : key ^ (1u << flip);
        for (uint32_t e = st[k]; e < st[k + 1]; ++e) {
          const uint32_t j = en[e];
          // A descriptor can turn up in several tables. Measured twice, the best one would also
          // become its own second, and the gap between them would vanish.
          if (seen_[j] == stamp_) continue;
          seen_[j] = stamp_;
          const int d = HammingDistance(q, model_[j]);
          if (d < second) {
            if (d < best) {
              second = best;
              best = d;
              at = static_cast<int>(j);
            } else {
              second = d;
            }
          }
        }
      }
    }
    out[i] = {at, best, second};
  }
}

}  // namespace ds

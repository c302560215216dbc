#include "platform/vision/hamming_matcher.h"

namespace ds {

void MatchTwoNearest(const std::vector<Descriptor>& query, const std::vector<Descriptor>& model,
                     std::vector<Match2>& out) {
  out.assign(query.size(), Match2{});
  const size_t m = model.size();
  const Descriptor* md = model.data();
  for (size_t i = 0; i < query.size(); ++i) {
    const Descriptor q = query[i];
    int best = 257, second = 257, at = -1;
    for (size_t j = 0; j < m; ++j) {
      const int d = HammingDistance(q, md[j]);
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

}  // namespace ds

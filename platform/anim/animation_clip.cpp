/*
 * Turns a curve's keys into one value, held or interpolated between the keys around the time.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace ds {

void AnimCurve::Sample(float t, bool discrete, AnimValue& out) const {
  if (times.empty()) return;
  // The last key at or before t; before the first key, the first.
  const auto after = std::upper_bound(times.begin(), times.end(), t);
  // With keys at 0, 1, 1 and 2, t = 1 gives i = 2, the later of the equal keys.
  const size_t i = after == times.begin() ? 0 : static_cast<size_t>(after - times.begin()) - 1;
  const AnimValue& a = values[i];
  if (discrete) {
    out.flag = a.flag;
    out.asset = a.asset;
    return;
  }
  if (step || i + 1 >= times.size() || t <= times[i]) {
    for (int c = 0; c < components; ++c) out.n[c] = a.n[c];
    return;
  }
  const AnimValue& b = values[i + 1];
  const float span = times[i + 1] - times[i];
  // Keys at 1 and 3 with t = 1.5 give f = 0.25.
  const float f = span > 0 ? (t - times[i]) / span : 1.0f;
  for (int c = 0; c < components; ++c) out.n[c] = a.n[c] + (b.n[c] - a.n[c]) * f;
}

}  // namespace ds

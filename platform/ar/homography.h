/*
 * Maps points between planes, and chains or inverts such maps, in double precision with float
 * points at the edges.
 */
#pragma once
// A plane-to-plane projective map (row-major 3x3), in the engine's own
// terms so that front ends need no tracking library.
#include "platform/core/math.h"

namespace ds {

struct Homography {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vector2 Apply(Vector2 p) const {
    const double x = m[0] * p.x + m[1] * p.y + m[2], y = m[3] * p.x + m[4] * p.y + m[5], w = m[6] * p.x + m[7] * p.y + m[8];
    // Near the horizon w approaches zero; a huge finite factor stands in for the division.
    const double iw = (w > -1e-12 && w < 1e-12) ? 1e12 : 1 / w;
    return {static_cast<float>(x * iw), static_cast<float>(y * iw)};
  }
  // The right-hand map acts first: (a * b).Apply(p) follows b, then a.
  Homography operator*(const Homography& o) const {
    Homography r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i * 3 + j] = m[i * 3] * o.m[j] + m[i * 3 + 1] * o.m[3 + j] + m[i * 3 + 2] * o.m[6 + j];
    return r;
  }
  Homography Inverse() const {
    const double* a = m;
    Homography r;
    const double c0 = a[4] * a[8] - a[5] * a[7], c1 = a[5] * a[6] - a[3] * a[8], c2 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    // A singular map has no inverse; the result is then the identity r starts as.
    if (det > -1e-18 && det < 1e-18) return r;
    // Cofactors over the determinant: a pure scale by 2 has det 4 and c0 2, so m[0] becomes 0.5.
    const double k = 1 / det;
    r.m[0] = c0 * k;
    r.m[1] = (a[2] * a[7] - a[1] * a[8]) * k;
    r.m[2] = (a[1] * a[5] - a[2] * a[4]) * k;
    r.m[3] = c1 * k;
    r.m[4] = (a[0] * a[8] - a[2] * a[6]) * k;
    r.m[5] = (a[2] * a[3] - a[0] * a[5]) * k;
    r.m[6] = c2 * k;
    r.m[7] = (a[1] * a[6] - a[0] * a[7]) * k;
    r.m[8] = (a[0] * a[4] - a[1] * a[3]) * k;
    return r;
  }
};

}  // namespace ds

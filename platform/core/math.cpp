#include "platform/core/math.h"

namespace ds {

Matrix4 Matrix4::TRS(Vector3 t, Vector3 e, Vector3 s) {
  constexpr float k = 3.14159265358979f / 180.0f;
  const float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
  const float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
  const float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
  // Rotation applied Z, then X, then Y (the usual Euler order for scenes).
  const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
  const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
  const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
  Matrix4 r;
  r.m[0] = r00 * s.x; r.m[1] = r10 * s.x; r.m[2] = r20 * s.x; r.m[3] = 0;
  r.m[4] = r01 * s.y; r.m[5] = r11 * s.y; r.m[6] = r21 * s.y; r.m[7] = 0;
  r.m[8] = r02 * s.z; r.m[9] = r12 * s.z; r.m[10] = r22 * s.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

Vector3 Column(const Matrix4& a, int c) { return {a.m[c * 4], a.m[c * 4 + 1], a.m[c * 4 + 2]}; }

Vector3 Cross(Vector3 p, Vector3 q) { return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x}; }

float Determinant(const Matrix4& a) {
  const Vector3 c0 = Column(a, 0), c1 = Column(a, 1), c2 = Column(a, 2);
  const Vector3 x = Cross(c1, c2);
  return c0.x * x.x + c0.y * x.y + c0.z * x.z;
}

// Inverse of the affine part; `det` must not be 0.
Matrix4 AffineInverse(const Matrix4& src, float det) {
  const float* m = src.m;
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float inv = 1.0f / det;
  Matrix4 r;
  r.m[0] = (e * i - f * h) * inv; r.m[4] = -(b * i - c * h) * inv; r.m[8] = (b * f - c * e) * inv;
  r.m[1] = -(d * i - f * g) * inv; r.m[5] = (a * i - c * g) * inv; r.m[9] = -(a * f - c * d) * inv;
  r.m[2] = (d * h - e * g) * inv; r.m[6] = -(a * h - b * g) * inv; r.m[10] = (a * e - b * d) * inv;
  r.m[3] = r.m[7] = r.m[11] = 0; r.m[15] = 1;
  const Vector3 t = r.MultiplyVector({m[12], m[13], m[14]});
  r.m[12] = -t.x; r.m[13] = -t.y; r.m[14] = -t.z;
  return r;
}

}  // namespace

Matrix4 Matrix4::Inverse() const {
  const float det = Determinant(*this);
  if (det != 0) return AffineInverse(*this, det);
  // One flattened axis (a UI object scaled (s, s, 0)): the other two still
  // span a plane, and points on it have one true inverse. Stand the flat axis
  // up as the plane's unit normal and invert that.
  for (int flat = 0; flat < 3; ++flat) {
    if (Column(*this, flat).Length() != 0) continue;
    const Vector3 n = Cross(Column(*this, (flat + 1) % 3), Column(*this, (flat + 2) % 3));
    const float len = n.Length();
    if (len == 0) break;
    Matrix4 raised = *this;
    raised.m[flat * 4] = n.x / len;
    raised.m[flat * 4 + 1] = n.y / len;
    raised.m[flat * 4 + 2] = n.z / len;
    const float d = Determinant(raised);
    if (d != 0) return AffineInverse(raised, d);
    break;
  }
  return Matrix4{};  // two or three flat axes: nothing sensible, keep identity
}

}  // namespace ds

/*
 * Turns local placement into world placement and works out where an anchored rect lies in its
 * parent. Nothing is cached: a query walks up the parents and computes afresh, so a changed
 * ancestor shows in the next call. Size() and localPosition() both build on ParentRect(), which
 * asks for the parent's rect() and so recurses towards the root.
 */
#include "platform/core/transform.h"

#include "platform/core/object.h"

namespace ds {

void Transform::CopyFrom(const Transform& o) {
  localPosition_ = o.localPosition_;
  euler_ = o.euler_;
  scale_ = o.scale_;
}

Transform* Transform::parent() const {
  Object* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

Matrix4 Transform::LocalToWorld() const {
  const Matrix4 local = Matrix4::TRS(localPosition(), euler_, scale_);
  const Transform* p = parent();
  return p ? p->LocalToWorld() * local : local;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->WorldToLocal().MultiplyPoint(world) : world);
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent the result is
// only approximate.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  const Vector3 ps = p ? p->lossyScale() : Vector3::One();
  return {ps.x * scale_.x, ps.y * scale_.y, ps.z * scale_.z};
}

void RectTransform::CopyRect(const RectTransform& o) {
  CopyFrom(o);
  anchorMin = o.anchorMin;
  anchorMax = o.anchorMax;
  pivot = o.pivot;
  anchoredPosition = o.anchoredPosition;
  sizeDelta = o.sizeDelta;
  posZ = o.posZ;
}

// A root, or a rect under a plain Transform, gets a zero rect: its size is then sizeDelta and its
// local position anchoredPosition.
Rect RectTransform::ParentRect() const {
  const Transform* p = parent();
  if (p && p->IsRect()) return static_cast<const RectTransform*>(p)->rect();
  return Rect{0, 0, 0, 0};
}

Vector2 RectTransform::Size() const {
  const Rect pr = ParentRect();
  // Parent width 800, anchors 0.25 to 0.75 and sizeDelta 20 give 800 * 0.5 + 20 = 420.
  return {pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
  const Vector2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector3 RectTransform::localPosition() const {
  const Rect pr = ParentRect();
  const Vector2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  const Vector2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  // The Lerp at 0 is just amin. An anchor box from -200 to 200 with pivot 0.5 gives -200 + 400 *
  // 0.5 = 0.
  const Vector2 ref = Vector2::Lerp(amin, amax, 0) + Vector2::Scale(amax - amin, pivot);
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, posZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
  const Vector3 now = localPosition();
  anchoredPosition = anchoredPosition + Vector2{p.x - now.x, p.y - now.y};
  posZ = p.z;
}

// Solves Size() for sizeDelta: 300 wanted with an anchor span of 400 stores -100. The pivot stays
// where it is.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect pr = ParentRect();
  if (axis == 0)
    sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect r = rect();
  const Matrix4 m = LocalToWorld();
  out[0] = m.MultiplyPoint({r.x, r.y, 0});
  out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  const Vector3 local = WorldToLocal().MultiplyPoint({screen.x, screen.y, 0});
  return rect().Contains(local.xy());
}

}  // namespace ds

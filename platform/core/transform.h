#pragma once
// Placement of an object. Scene objects of the picture book use Transform;
// user-interface objects use RectTransform, whose local position follows from
// anchors, pivot and the parent's rect.
#include "platform/core/math.h"

namespace ds {

class Object;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  virtual bool IsRect() const { return false; }
  void CopyFrom(const Transform& o);

  Object* gameObject() const { return owner_; }
  Transform* parent() const;

  // Local placement. For a RectTransform the local position is derived.
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vector3 e) { euler_ = e; }
  Vector3 localScale() const { return scale_; }
  void SetLocalScale(Vector3 s) { scale_ = s; }

  // World placement. UI world positions are screen pixels (origin bottom-left).
  Matrix4 LocalToWorld() const;
  Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 position() const { return LocalToWorld().Translation(); }
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;

 protected:
  Object* owner_;
  Vector3 localPosition_{};
  Vector3 euler_{};
  Vector3 scale_ = Vector3::One();
  friend class Object;
};

class RectTransform : public Transform {
 public:
  using Transform::Transform;
  bool IsRect() const override { return true; }
  void CopyRect(const RectTransform& o);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};
  float posZ = 0;

  // The rect in local units, measured from the pivot.
  Rect rect() const;
  Vector2 Size() const;
  // The parent's rect in its local units; a root rect uses its own size.
  Rect ParentRect() const;
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;
  // Changes sizeDelta so that the rect gets this size along one axis.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // World-space corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  // Point inside this rect, given in world (screen) coordinates.
  bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace ds

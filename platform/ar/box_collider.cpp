#include "platform/ar/box_collider.h"

#include "platform/core/object.h"

namespace ds {
namespace {
const auto reg = Register<BoxCollider>("BoxCollider").Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}  // namespace

bool BoxCollider::ContainsPagePoint(Vector2 page) const {
  // Page targets sit at the world origin unmoved, so world units are page units.
  const Vector3 local = transform().WorldToLocal().MultiplyPoint({page.x, page.y, 0});
  return local.x >= center.x - size.x / 2 && local.x <= center.x + size.x / 2 && local.y >= center.y - size.y / 2 &&
         local.y <= center.y + size.y / 2;
}

}  // namespace ds

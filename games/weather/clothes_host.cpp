/*
 * Looks up the published host by casting it to ClothesHost, null if it is not one, and tests
 * points against the drop zone.
 */
#include "games/weather/clothes_host.h"

namespace ChangeClothes {

ClothesHost* ClothesHost::Current() { return dynamic_cast<ClothesHost*>(current_.Get()); }

void ClothesHost::Publish(ds::Component* host) { current_ = host; }

bool InDropZone(const ds::RectTransform& zone, ds::Vector2 q) {
  const ds::Vector3 p = zone.localPosition();
  const ds::Vector2 s = zone.Size();
  return q.x >= p.x - s.x && q.y >= p.y - s.y && q.x < p.x && q.y < p.y;
}

}  // namespace ChangeClothes

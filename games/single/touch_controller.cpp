/*
 * Keeps a mark under the pointer while it is down, puts it back otherwise, and tells the object in
 * Instate of the touch and whether it lies on the target.
 */
#include "games/single/touch_controller.h"

#include "games/single/go_to_toliect_controller.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform_utility.h"

namespace {
const auto reg = ds::Register<TouchController>("TouchController");
}

void TouchController::Awake() { oldpos = gameObject()->transform().localPosition(); }

void TouchController::MovingControl() {
  GoToToliectController* game = GoToToliectController::Instate.Get();
  isClick = ds::Input::PointerDown();
  if (!isClick) {
    gameObject()->transform().SetLocalPosition(oldpos);
    if (game) game->isTouchOff();
    return;
  }
  const ds::Vector2 screen = ds::Input::PointerPosition();
  ds::Transform& mark = gameObject()->transform();
  const ds::Vector3 at = mark.position();
  mark.SetPosition({screen.x, screen.y, at.z});
  if (!game) return;
  game->isTouchOn();
  const ds::Object* area = game->canvas.Get();
  const ds::Object* target = game->CorrentPlace.Get();
  ds::Vector2 q;
  // With no canvas, no target or a failed conversion, the touch still counts as off the target.
  if (!area || !target || !target->rectTransform() ||
      !ds::RectTransformUtility::ScreenPointToLocalPointInRectangle(area->rectTransform(), screen, q)) {
    game->isWrongplaceOn();
    return;
  }
  const ds::Vector3 p = target->rectTransform()->localPosition();
  const ds::Vector2 s = target->rectTransform()->Size();
  // Takes p as the target's centre in the canvas's local space. Low edges are inside and high ones
  // are not: centre 100 with width 40 takes 80 up to just under 120.
  const bool inside = q.x >= p.x - s.x / 2 && q.x < p.x + s.x / 2 && q.y >= p.y - s.y / 2 && q.y < p.y + s.y / 2;
  if (inside) game->isWrongplaceOff();
  else game->isWrongplaceOn();
}

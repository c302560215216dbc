#pragma once
// A scrollbar: `value` 0..1 places the handle (of `size` 0..1 of the
// sliding area, the handle's parent) along `direction`. Pressing the handle
// and dragging moves it with the pointer; pressing the track jumps the
// handle's centre to the pointer. The handle's anchors are set from value and
// size in the layout phase.
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class Scrollbar : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  float value = 0;
  float size = 0.2f;
  ScrollDirection direction = ScrollDirection::LeftToRight;
  Ref<Object> handleRect;
  Event onValueChanged;

  // Clamps to 0..1; fires onValueChanged when the value changed.
  void SetValue(float v);
  void UpdateHandle();
  static void UpdateAll();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Scrollbar() override;

 private:
  bool Horizontal() const;
  bool Reversed() const;
  // Pointer position along the sliding area, 0 at its start, 1 at its end.
  bool AlongArea(Vector2 screen, float& t) const;
  float HandleStart() const;  // the handle's low edge along the area, 0..1
  float grab_ = 0;            // pointer minus handle centre at the press
};

}  // namespace ds

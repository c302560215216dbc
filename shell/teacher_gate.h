#pragma once
// The way in to the teacher's settings from the login screen: a long press
// on the logo (a child taps, a teacher holds), then a sum to work out
// (TeacherQuestion). Holding long enough loads the settings scene.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/event_handlers.h"

class TeacherGate : public ds::Component, public ds::IPointerDownHandler, public ds::IPointerUpHandler {
 public:
  float holdSeconds = 3;
  std::string scene = "TeacherSettings";

  void OnPointerDown(ds::PointerEventData& e) override;
  void OnPointerUp(ds::PointerEventData& e) override;
  void Update() override;
  void OnDisable() override { pressedAt_ = -1; }

 private:
  double pressedAt_ = -1;  // game clock of the press being held, or -1
};

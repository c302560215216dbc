#pragma once
// The aiming mark of the urinal game: while the finger is down the mark
// follows it and tells the controller whether it is on the target; when the
// finger lifts the mark goes back to where it was made. It polls the
// pointer, so it takes no pointer hits itself and buttons keep their taps.
#include "platform/core/engine.h"

class TouchController : public ds::Component {
 public:
  ds::Vector3 oldpos;
  bool isClick = false;

  void Awake() override;
  void Update() override { MovingControl(); }
  void MovingControl();
};

#pragma once
// Press and hold to hear: a press that stays within the drag threshold for
// AccessOptions::holdSeconds speaks the label under it (or, where the press
// is on a picture, the labels of the control it pressed) and the press then
// ends without a click, so holding a button only says what it is. A bell
// (Button::clickOnPress) rang with the press: the hold says the bell's
// labels, wherever its screen went.
#include <string>

#include "platform/core/math.h"

namespace ds {

class HoldToSpeak {
 public:
  static HoldToSpeak& Get();
  void Update();  // the access phase, after input
 private:
  HoldToSpeak() = default;
  bool tracking_ = false;
  bool spoken_ = false;
  Vector2 pressAt_;
  double since_ = 0;
  std::string bellSays_;
};

}  // namespace ds

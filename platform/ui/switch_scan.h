#pragma once
// Switch scanning: every control of the screen (a button, an input field,
// anything that takes a tap, a drag or a drop, that a press at its centre
// reaches) is framed in turn, in reading order: rows from the top, each row
// from the left. One switch (Space or Enter): the frame moves on by itself
// every AccessOptions::scanSeconds and the switch selects. Two switches:
// Space moves on, Enter selects. Selecting is a tap at the control's centre,
// through the event system and tap to carry: a button clicks, a draggable is
// carried, a target takes the carried item. After a selection the scan
// starts again from the first control.
#include <vector>

namespace ds {

class Object;

class SwitchScan {
 public:
  static SwitchScan& Get();
  // The controls of the screen now, in reading order (valid until the next call).
  const std::vector<Object*>& Controls();
  Object* focus() const;
  void Update();  // the access phase, after input
  void Reset();

 private:
  SwitchScan() = default;
  void MoveTo(int index);
  std::vector<Object*> controls_;
  int index_ = -1;
  double since_ = 0;  // Time::Exact() of the last move or selection
};

}  // namespace ds

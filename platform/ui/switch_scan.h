#pragma once
// Switch scanning: every control of the screen (a button, an input field,
// anything that takes a tap, a drag or a drop, that a press at its centre
// reaches) is framed in turn, in reading order: rows from the top, each row
// from the left. One switch (Space or Enter): the frame moves on by itself
// every AccessOptions::scanSeconds and the switch selects. Two switches:
// Space moves on, Enter selects. Selecting is a tap at the control's centre,
// through the event system and tap to carry: a button clicks, a draggable is
// carried, a target takes the carried item. After a selection the scan
// starts again from the first control. A select that comes less than
// PressGuard::kSeconds after the scanner put the frame on another control
// than it was on (the first control, after a select or when its control
// went), while the frame is still there, is not taken: a double press or a bouncing switch does not select
// what the new screen put first. A stop source (the tap paths) adds
// stops that tap elsewhere and keep the frame.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ds {

class Object;

// A stop offered beside the controls (a path tapped in steps or aimed at):
// framed as `object`, read in order by its centre; a select taps `at`
// (screen pixels); `stay`: the frame stays on it after a select, so the
// next select is the next tap. A stop on a control takes its place.
struct ScanStop {
  Object* object = nullptr;
  Vector2 at;
  bool stay = true;
};
using ScanStopSource = void (*)(std::vector<ScanStop>& out);

class SwitchScan {
 public:
  static SwitchScan& Get();
  // The controls of the screen now, in reading order (valid until the next call).
  const std::vector<Object*>& Controls();
  Object* focus() const;
  void Update();  // the access phase, after input
  void Reset();
  // Asked for its stops every time the controls are listed.
  void SetStopSource(ScanStopSource source) { stopSource_ = source; }
  // Seconds until a select is taken (0: it would be now).
  double SelectGuardLeft() const;

 private:
  SwitchScan() = default;
  void MoveTo(int index);
  std::vector<Object*> controls_;
  std::vector<ScanStop> stops_;  // beside controls_: where a select taps
  ScanStopSource stopSource_ = nullptr;
  int index_ = -1;
  double since_ = 0;  // Time::Exact() of the last move or selection
  double reframedAt_ = -1e9;  // the scanner put the frame on another control,
  Ref<Object> reframedOn_;    // this one
  Ref<Object> framed_;        // the control the frame was last on
};

}  // namespace ds

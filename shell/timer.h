#pragma once
// A game's play-time counter: seconds while running, read into the record.
#include "platform/core/engine.h"

namespace General {

class Timer : public ds::Component {
 public:
  float time = 0;

  void Start() override;
  void Update() override;
  void StartTiming() { Touch(), isTiming = true; }
  void Stop() { Touch(), isTiming = false; }
  void Pause() { Touch(), isTiming = false; }
  void Reset() { Touch(), time = 0; }
  bool IsTiming() const { return isTiming; }

 private:
  void Touch() { used_ = true; }
  bool isTiming = false;
  // A game may start the timer in its own Start, before this one's: the
  // start-up reset then must not undo it.
  bool used_ = false;
};

}  // namespace General

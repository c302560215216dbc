#pragma once
// How the pointer and the keys reach a child who cannot drag, uses one or two
// switches, or cannot read. The shell fills these from the teacher's
// settings; the engine's access parts read them every frame.
#include <functional>
#include <string>

namespace ds {

enum class ScanMode { Off, OneSwitch, TwoSwitches };

struct AccessOptions {
  bool tapToCarry = true;   // a tap picks up a draggable, a tap on a target drops it
  ScanMode scan = ScanMode::Off;
  float scanSeconds = 1.5f; // one-switch pace: each control stays highlighted this long
  bool speakOnHold = true;  // a press held still for holdSeconds speaks, no click
  float holdSeconds = 0.6f;
  bool speakOnScan = false; // each control is spoken as scanning reaches it
  bool reducedMotion = false;
  // Says a text aloud (the shell plays the narration looked up by text).
  std::function<void(const std::string&)> speak;

  static AccessOptions& Get();
  // Taps carry (and paths play by taps) when the teacher has it on, and
  // always while scanning is on: a switch's select is a tap, and without
  // the carry no card, garment or path could be moved by a switch.
  bool TapsCarry() const { return tapToCarry || scan != ScanMode::Off; }
  void Speak(const std::string& text) const {
    if (speak && !text.empty()) speak(text);
  }
};

// A component may say which pointer events mean something to it. Without
// this, a component that implements a drag handler counts as draggable, one
// that implements the drop handler as a target, and one that implements the
// click handler as a piece whose tap means something.
class ICarryHints {
 public:
  virtual ~ICarryHints() = default;
  virtual bool TakesDrag() const = 0;
  virtual bool TakesDrop() const = 0;
  virtual bool TakesClick() const { return true; }
};

}  // namespace ds

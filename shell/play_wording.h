#pragma once
// An instruction worded for the way of playing that is on: "拖" for a
// finger, "撳一下…再撳…" with tap to carry, "用掣揀…再揀…" with switch
// scanning. One table holds each instruction's three wordings, found by its
// finger wording; `PlayWording` on a label rewords what the label shows
// (and what its own sound player says), and code that writes an instruction
// passes it through `For`.
#include <string>

#include "platform/core/engine.h"

namespace ds {
class AudioSource;
class Text;
}  // namespace ds

class PlayWording : public ds::Component {
 public:
  enum class Way { Finger, Taps, Switches };
  static Way Now();  // from the teacher's access settings in effect
  // `fingerText` worded for the way of playing on now (itself when the
  // table does not hold it).
  static const std::string& For(const std::string& fingerText);

  void Awake() override;
  void Update() override;

 private:
  void Apply(bool withVoice);
  ds::Ref<ds::Text> label_;
  const std::string* row_ = nullptr;  // the row's three wordings
  Way shown_ = Way::Finger;
};

#pragma once
// Speaks for children who cannot read yet: the routine's title when the
// intro screen opens (and on request), and a step whenever its choice card
// is pressed. It watches the step-card game and changes nothing in it.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class AudioSource;
struct AudioClip;
}  // namespace ds

class SortingNarration : public ds::Component {
 public:
  ds::Ref<ds::AudioSource> voice;
  std::vector<std::shared_ptr<ds::AudioClip>> titles;              // by routine, from routine 1
  std::vector<std::vector<std::shared_ptr<ds::AudioClip>>> steps;  // by routine, then step

  void Update() override;
  void SpeakTitle();
  void SpeakStep(int step);

 private:
  void Say(const std::shared_ptr<ds::AudioClip>& clip);
  bool titleSpoken_ = false;
  std::vector<bool> held_;  // which choice cards were held last frame
};

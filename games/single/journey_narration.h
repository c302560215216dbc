#pragma once
// Speaks the destination of the minibus journey when each stage starts,
// and again on `Replay` (a "再聽一次" button). Only reads the controller.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
struct AudioClip;
class AudioSource;
}  // namespace ds
struct Scenery;

class JourneyNarration : public ds::Component {
 public:
  ds::Ref<ds::AudioSource> voice;
  std::vector<std::shared_ptr<Scenery>> places;
  std::vector<std::shared_ptr<ds::AudioClip>> clips;  // clips[i] speaks places[i]

  void Update() override;
  void Replay();

 private:
  int spokenStage_ = -1;
};

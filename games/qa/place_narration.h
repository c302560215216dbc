#pragma once
// Speaks the place a `SceneryDisplay` shows whenever it changes (the stop of
// each minibus question), and again on `Replay` (a "再聽一次" button).
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
struct AudioClip;
class AudioSource;
}  // namespace ds
class SceneryDisplay;
struct Scenery;

class PlaceNarration : public ds::Component {
 public:
  ds::Ref<SceneryDisplay> display;
  ds::Ref<ds::AudioSource> voice;
  std::vector<std::shared_ptr<Scenery>> places;
  std::vector<std::shared_ptr<ds::AudioClip>> clips;  // clips[i] speaks places[i]

  void Update() override;
  void Replay();

 private:
  const Scenery* spoken_ = nullptr;
};

#pragma once
// A thing in a chapter a child can tap: a tap plays its animation and the
// sound of its action, a tap on its name speaks the name. Sounds go through
// the book's one sound player, so they cut the narration.
#include <memory>

#include "platform/core/engine.h"

namespace ds {
class Animator;
struct AudioClip;
}  // namespace ds

class ARitem : public ds::Component {
 public:
  ds::Ref<ds::Animator> animator;
  std::shared_ptr<ds::AudioClip> clip;
  std::shared_ptr<ds::AudioClip> actionclip;

  void PlayAnimation();
  void PlayName();

 private:
  static void Say(const std::shared_ptr<ds::AudioClip>& sound);
};

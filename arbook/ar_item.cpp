/*
 * A tap fires the animator's "play" trigger or hands a clip to the book's one sound player, where
 * the new sound replaces whatever was playing.
 */
#include "arbook/ar_item.h"

#include "arbook/ar_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"

namespace {
using T = ARitem;
const auto reg = ds::Register<T>("ARitem")
                     .Field("animator", &T::animator)
                     .Field("clip", &T::clip)
                     .Field("actionclip", &T::actionclip)
                     .Method("PlayAnimation", &T::PlayAnimation)
                     .Method("PlayName", &T::PlayName);
}  // namespace

// Static, since it uses nothing of the item: the player is reached through ARController::instate,
// and without one the sound is logged and dropped.
void ARitem::Say(const std::shared_ptr<ds::AudioClip>& sound) {
  ARController* book = ARController::instate.Get();
  ds::AudioSource* acc = book ? book->acc.Get() : nullptr;
  if (!acc) {
    ds::Debug::Log("ARitem: no book sound player for '" + (sound ? sound->name : std::string()) + "'");
    return;
  }
  if (acc->IsPlaying()) acc->Stop();
  acc->clip = sound;
  acc->Play();
}

void ARitem::PlayAnimation() {
  if (animator) animator->SetTrigger("play");
  if (actionclip) Say(actionclip);
}

void ARitem::PlayName() {
  if (clip) Say(clip);
}

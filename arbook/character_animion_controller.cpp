/*
 * One macro list produces the pose fields, their registration and the table that Update walks to
 * set the layer weights, so names and layers cannot drift apart.
 */
#include "arbook/character_animion_controller.h"

#include "platform/anim/animator.h"

namespace {
using T = CharacterAnimionController;

ds::Register<T> Fields() {
  ds::Register<T> r("CharacterAnimionController");
#define DS_POSE_REG(name, layer) r.Field(#name, &T::name);
  DS_CHARACTER_POSES(DS_POSE_REG)
#undef DS_POSE_REG
  r.Field("anim", &T::anim);
  return r;
}
const auto reg = Fields();
}  // namespace

// kPoses must equal the length of the list: extra rows do not compile, and missing ones leave null
// member pointers.
const std::array<T::Pose, T::kPoses>& CharacterAnimionController::Poses() {
  static const std::array<Pose, kPoses> poses = {{
#define DS_POSE_ROW(name, layer) {#name, &T::name, layer},
      DS_CHARACTER_POSES(DS_POSE_ROW)
#undef DS_POSE_ROW
  }};
  return poses;
}

void CharacterAnimionController::Start() {
  if (!anim) anim = GetComponentInChildren<ds::Animator>(true);
}

void CharacterAnimionController::Update() {
  ds::Animator* a = anim.Get();
  if (!a) return;
  for (const Pose& p : Poses()) a->SetLayerWeight(p.layer, this->*p.value);
}

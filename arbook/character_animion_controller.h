#pragma once
// Poses a book character by layering: each of its 55 pose values is the
// weight of one layer (1 to 55) of the character's animation controller,
// copied every frame. The values come from the character's own content
// (clips animate them); layer 0, the base, is never touched.
#include <array>

#include "platform/core/engine.h"

namespace ds {
class Animator;
}

// Each pose value in declared order and the layer it drives.
#define DS_CHARACTER_POSES(X) \
  X(R_Grid, 6) \
  X(L_Grid, 7) \
  X(Walk, 1) \
  X(NoHandWalk, 2) \
  X(Sit, 3) \
  X(HandsUp_R, 4) \
  X(HandsUp_L, 5) \
  X(OpenFoot, 8) \
  X(SpineToFoint, 9) \
  X(Forearm_UP_R, 10) \
  X(Forearm_UP_L, 11) \
  X(OpenHandsUp_R, 12) \
  X(OpenHandsUp_L, 13) \
  X(PalmsUp_R, 14) \
  X(PalmsUp_L, 15) \
  X(CloseHands_R, 16) \
  X(CloseHands_L, 17) \
  X(HeadDown, 18) \
  X(PalmsDown_R, 19) \
  X(PalmsDown_L, 20) \
  X(PalmsSwitch_R, 21) \
  X(PalmsSwitch_L, 22) \
  X(headUp, 23) \
  X(headLeft, 24) \
  X(headRight, 25) \
  X(lookAround, 26) \
  X(blink, 27) \
  X(PalmsSwitchOut_R, 28) \
  X(PalmsSwitchOut_L, 29) \
  X(HandsUp2_R, 30) \
  X(HandsUp2_L, 31) \
  X(OpenMouth, 32) \
  X(OpenTeeth, 33) \
  X(PalmsSwitchOut2_R, 34) \
  X(PalmsSwitchOut2_L, 35) \
  X(PalmsSwitchIn2_R, 36) \
  X(PalmsSwitchIn2_L, 37) \
  X(Forearm_In_R, 38) \
  X(Forearm_In_L, 39) \
  X(HandsUpClose_R, 40) \
  X(HandsUpClose_L, 41) \
  X(Private_part, 42) \
  X(OpenHandsOut_R, 43) \
  X(OpenHandsOut_L, 44) \
  X(Forearm_Out_R, 45) \
  X(Forearm_Out_L, 46) \
  X(Close_Eye, 47) \
  X(SpineToLeft, 48) \
  X(SpineToRight, 49) \
  X(R_Grid_Cloth, 50) \
  X(L_Grid_Cloth, 51) \
  X(R_Finger, 52) \
  X(L_Finger, 53) \
  X(Talking, 54) \
  X(SpineToDown, 55)

class CharacterAnimionController : public ds::Component {
 public:
#define DS_POSE_FIELD(name, layer) float name = 0;
  DS_CHARACTER_POSES(DS_POSE_FIELD)
#undef DS_POSE_FIELD
  ds::Ref<ds::Animator> anim;

  static constexpr int kPoses = 55;
  struct Pose {
    const char* name;
    float CharacterAnimionController::*value;
    int layer;
  };
  static const std::array<Pose, kPoses>& Poses();

  void Start() override;
  void Update() override;
};

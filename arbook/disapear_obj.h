#pragma once
// A part of a chapter that the hide/show button takes away and brings back.
#include "platform/core/engine.h"

class DisapearObj : public ds::Component {
 public:
  ds::Ref<ds::Object> target;
  void ChangeDisapear();
};

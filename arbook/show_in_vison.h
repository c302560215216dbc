#pragma once
// On a page target: shows an object of the scene only while the page is
// recognised.
#include "platform/core/engine.h"

namespace ds {
class BoxCollider;
}

class showInVison : public ds::Component {
 public:
  ds::Ref<ds::Object> Followobj;

  void Start() override;
  void Update() override;

 private:
  ds::Ref<ds::BoxCollider> mycollider;
};

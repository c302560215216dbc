#pragma once
// On a page target: creates the page's chapter content while the page is
// recognised (its box collider enabled) and destroys it when the page is
// lost, so every recognition starts the chapter afresh.
#include <memory>

#include "platform/core/engine.h"

namespace ds {
class BoxCollider;
}

class VisionAR : public ds::Component {
 public:
  std::shared_ptr<ds::Prefab> Followobj;

  void Start() override;
  void Update() override;
  ds::Object* content() const { return myobj.Get(); }

 private:
  ds::Ref<ds::BoxCollider> mycollider;
  ds::Ref<ds::Object> myobj;
};

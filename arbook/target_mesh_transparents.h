#pragma once
// The character that the see-through button swaps between its own look and
// a see-through material, in one slot of its material list.
#include <memory>

#include "platform/core/engine.h"

namespace ds {
class SkinnedMeshRenderer;
struct Material;
}  // namespace ds

class TargetMeshTransparents : public ds::Component {
 public:
  ds::Ref<ds::SkinnedMeshRenderer> targetRenderer;
  int targetRendererNo = 0;
  std::shared_ptr<ds::Material> targetMaterial;

  void Awake() override;
  void ChangeMaterial();
  bool changed() const { return isChange; }

 private:
  bool SlotOk(const char* what) const;
  std::shared_ptr<ds::Material> OriganMaterial;
  bool isChange = false;
};

#pragma once
// A character drawn from flat parts (images under it), with a material list:
// slot k tints (and, with a picture, repaints) the parts of group k. Setting
// the list redraws those parts at once; a part in no group keeps its look.
// Switching the renderer off hides its parts, as the tracking does when the
// page goes out of view.
#include <memory>
#include <vector>

#include "platform/ar/material.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

namespace ds {

struct MaterialSlot : ValueStruct {
  std::vector<Ref<Image>> parts;
};

class SkinnedMeshRenderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;  // authored: one per slot
  std::vector<MaterialSlot> slots;                    // authored: the parts of each slot

  // A copy of the list, as the book logic reads it before changing a slot.
  std::vector<std::shared_ptr<Material>> GetMaterials() const { return materials; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> list);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Look {
    Ref<Image> part;
    Color color;
    std::shared_ptr<Sprite> sprite;
  };
  void Apply();
  void ShowParts(bool on);
  std::vector<Look> own_;  // each part's authored look, before any material
};

}  // namespace ds

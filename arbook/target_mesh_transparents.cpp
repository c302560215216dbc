/*
 * Swaps one entry of a renderer's material list between the material found there in Awake and
 * targetMaterial. Awake has to come before the first swap, since it fills OriganMaterial, and
 * isChange remembers which of the two is in place. Both steps ask SlotOk first, because the list's
 * length belongs to the renderer.
 */
#include "arbook/target_mesh_transparents.h"

#include "platform/ar/material.h"
#include "platform/ar/skinned_mesh_renderer.h"

namespace {
void Check(const TargetMeshTransparents& t, ds::Validation& v);
using T = TargetMeshTransparents;
const auto reg = ds::Register<T>("TargetMeshTransparents")
                     .Field("targetRenderer", &T::targetRenderer)
                     .Field("targetRendererNo", &T::targetRendererNo)
                     .Field("targetMaterial", &T::targetMaterial)
                     .Validate(Check);

void Check(const TargetMeshTransparents& t, ds::Validation& v) {
  if (!t.targetRenderer) {
    v.Error("targetRenderer", "no renderer");
    return;
  }
  const int slots = static_cast<int>(t.targetRenderer->materials.size());
  if (t.targetRendererNo < 0 || t.targetRendererNo >= slots)
    v.Error("targetRendererNo", "slot " + std::to_string(t.targetRendererNo) + " of a renderer with " +
                                    std::to_string(slots) + " materials");
  if (!t.targetMaterial) v.Error("targetMaterial", "no see-through material");
}
}  // namespace

// A missing renderer fails silently; a bad slot is logged with the caller's text. With two
// materials, slots 0 and 1 pass, -1 and 2 do not.
bool TargetMeshTransparents::SlotOk(const char* what) const {
  if (!targetRenderer) return false;
  const int slots = static_cast<int>(targetRenderer->materials.size());
  if (targetRendererNo >= 0 && targetRendererNo < slots) return true;
  ds::Debug::Log(std::string("TargetMeshTransparents: ") + what + ": slot " + std::to_string(targetRendererNo) +
                 " of " + std::to_string(slots) + " materials on '" + name() + "'");
  return false;
}

void TargetMeshTransparents::Awake() {
  if (SlotOk("no material taken")) OriganMaterial = targetRenderer->materials[static_cast<size_t>(targetRendererNo)];
}

void TargetMeshTransparents::ChangeMaterial() {
  if (!SlotOk("no swap")) return;
  // This is a copy, so the edit takes effect only through SetMaterials.
  auto list = targetRenderer->GetMaterials();
  list[static_cast<size_t>(targetRendererNo)] = isChange ? OriganMaterial : targetMaterial;
  targetRenderer->SetMaterials(std::move(list));
  // Flipped only after a swap, so a refused call keeps the state.
  isChange = !isChange;
}

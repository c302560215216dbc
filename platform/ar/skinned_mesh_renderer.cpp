/*
 * Saves the authored colour and picture of the slots' images on waking, then redraws them from
 * those saved looks whenever the material list is set. Starting from the saved look, not the
 * current one, keeps tints from piling up over repeated changes.
 */
#include "platform/ar/skinned_mesh_renderer.h"

#include <algorithm>

namespace ds {
namespace {
const auto slotReg = Register<MaterialSlot>("MaterialSlot", TypeInfo::Kind::Struct).Field("parts", &MaterialSlot::parts);
const auto reg = Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                     .Field("materials", &SkinnedMeshRenderer::materials)
                     .Field("slots", &SkinnedMeshRenderer::slots);

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void SkinnedMeshRenderer::Awake() {
  own_.clear();
  for (const MaterialSlot& s : slots)
    for (const Ref<Image>& p : s.parts)
      if (Image* img = p.Get()) own_.push_back({p, img->color, img->sprite});
  Apply();
}

void SkinnedMeshRenderer::OnEnable() { ShowParts(true); }
void SkinnedMeshRenderer::OnDisable() { ShowParts(false); }

void SkinnedMeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials = std::move(list);
  Apply();
}

void SkinnedMeshRenderer::ShowParts(bool on) {
  for (const MaterialSlot& s : slots)
    for (const Ref<Image>& p : s.parts)
      if (Image* img = p.Get()) img->SetEnabled(on);
}

void SkinnedMeshRenderer::Apply() {
  for (size_t k = 0; k < slots.size(); ++k) {
    // A list shorter than the slots, or a null entry, means no material, which puts the authored
    // look back.
    const Material* m = k < materials.size() ? materials[k].get() : nullptr;
    for (const Ref<Image>& p : slots[k].parts) {
      Image* img = p.Get();
      if (!img) continue;
      const auto own = std::find_if(own_.begin(), own_.end(), [&](const Look& l) { return l.part.Get() == img; });
      if (own == own_.end()) continue;
      // Channels multiply: an authored red of 0.5 under a tint of 0.5 shows as 0.25, however often
      // Apply runs.
      img->color = m ? Times(own->color, m->color) : own->color;
      img->sprite = m && m->picture ? m->picture : own->sprite;
    }
  }
}

}  // namespace ds

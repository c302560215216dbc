/*
 * Deep-copies an object subtree and puts the copy into the world. CloneTree builds it detached and
 * records each original with its counterpart in a map; Remap then turns references inside the tree
 * towards the copies. Two passes are needed because a field may refer to something cloned later.
 * Attaching comes last, so hooks run from then on see remapped fields.
 */
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace ds {
namespace {

std::unique_ptr<Object> CloneTree(const Object* src, std::unordered_map<const Handled*, Handled*>& map) {
  auto copy = std::make_unique<Object>(src->name, src->rectTransform() != nullptr);
  copy->tag = src->tag;
  if (!src->activeSelf()) copy->SetActive(false);
  if (auto* r = src->rectTransform()) copy->rectTransform()->CopyRect(*r);
  else copy->transform().CopyFrom(src->transform());
  map[src] = copy.get();
  for (const auto& c : src->components()) {
    if (c->IsDestroyed()) continue;
    const TypeInfo* t = c->type();
    if (!t || !t->clone) {
      Debug::Log("Instantiate: component of '" + src->name + "' cannot be copied (" + (t ? t->name : "unregistered") + ")");
      // With no map entry for the skipped component, copied references to it keep pointing at the
      // original.
      continue;
    }
    std::unique_ptr<Component> cc = t->clone(*c);
    // Remap passes over components without a type, so it has to be set before that pass.
    cc->SetType(t);
    map[c.get()] = cc.get();
    // Attach without waking: the copy is not live yet.
    copy->AddComponent(std::move(cc));
  }
  for (const auto& ch : src->children())
    if (!ch->IsDestroyed()) copy->AdoptChild(CloneTree(ch.get(), map));
  return copy;
}

void Remap(Object* o, const std::unordered_map<const Handled*, Handled*>& map) {
  for (const auto& c : o->components()) {
    const TypeInfo* t = c->type();
    if (!t) continue;
    t->ForEachField([&](const FieldInfo& f) {
      if (!f.visitRefs) return;
      f.visitRefs(c.get(), [&](RefBase& ref, const TypeInfo*) {
        // Targets outside the copied tree have no entry and stay shared with the original. An
        // empty reference gives nullptr, which is never a key.
        if (auto it = map.find(ref.Raw()); it != map.end()) ref.Reset(it->second);
      });
    });
  }
  for (const auto& ch : o->children()) Remap(ch.get(), map);
}

}  // namespace

Object* Instantiate(const Object* original, Object* parent, bool worldPositionStays) {
  if (!original || original->IsDestroyed()) {
    Debug::Log("Instantiate: the original is missing");
    return nullptr;
  }
  std::unordered_map<const Handled*, Handled*> map;
  std::unique_ptr<Object> copy = CloneTree(original, map);
  Remap(copy.get(), map);
  Object* raw = copy.get();
  World& w = World::Get();
  if (parent) {
    const Vector3 worldPos = original->transform().position();
    parent->AdoptChild(std::move(copy));
    // AdoptChild wakes nothing, so the position is settled before Awake and OnEnable run.
    if (worldPositionStays) raw->transform().SetPosition(worldPos);
    raw->RunAwakeIfActive();
  } else {
    w.AddRoot(std::move(copy), w.currentScene());
  }
  return raw;
}

}  // namespace ds

/*
 * Holds the table that turns a property name into functions that read and write that value on an
 * object. The built-in entries are registered while static objects are set up, and other code can
 * add more through Register or its two shorthands. Find looks in the table first and, for an
 * unknown name with a dot in it, tries to build an entry for a component's float field and stores
 * it, so the next lookup is direct.
 */
#include "platform/anim/anim_bindings.h"

#include <map>

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace ds {
namespace {

// A local static is made on the first call, so a registration from another file's static setup
// finds a ready table whatever the order. std::less<> lets Find search with a string_view without
// building a string.
std::map<std::string, AnimProperty, std::less<>>& Table() {
  static std::map<std::string, AnimProperty, std::less<>> table;
  return table;
}

// Position: a rect's anchoredPosition (and its z), else the local position.
bool GetPosition(Object& o, AnimValue& v) {
  if (RectTransform* r = o.rectTransform()) {
    v.n[0] = r->anchoredPosition.x;
    v.n[1] = r->anchoredPosition.y;
    v.n[2] = r->posZ;
  } else {
    const Vector3 p = o.transform().localPosition();
    v.n[0] = p.x;
    v.n[1] = p.y;
    v.n[2] = p.z;
  }
  return true;
}

void SetPosition(Object& o, const AnimValue& v) {
  if (RectTransform* r = o.rectTransform()) {
    r->anchoredPosition = {v.n[0], v.n[1]};
    r->posZ = v.n[2];
  } else {
    o.transform().SetLocalPosition({v.n[0], v.n[1], v.n[2]});
  }
}

bool GetScale(Object& o, AnimValue& v) {
  const Vector3 s = o.transform().localScale();
  v.n[0] = s.x;
  v.n[1] = s.y;
  v.n[2] = s.z;
  return true;
}

void SetScale(Object& o, const AnimValue& v) { o.transform().SetLocalScale({v.n[0], v.n[1], v.n[2]}); }

const bool builtIns = [] {
  AnimBindings::Register({"position", AnimKind::Numbers, 3, GetPosition, SetPosition, nullptr});
  AnimBindings::Register({"scale", AnimKind::Numbers, 3, GetScale, SetScale, nullptr});
  AnimBindings::RegisterFloat(
      "rotation",
      [](Object& o, float& z) {
        z = o.transform().localEulerAngles().z;
        return true;
      },
      [](Object& o, float z) {
        // Reads all three angles first so that only z changes.
        Vector3 e = o.transform().localEulerAngles();
        e.z = z;
        o.transform().SetLocalEulerAngles(e);
      });
  AnimBindings::RegisterFlag(
      "active",
      [](Object& o, bool& on) {
        on = o.activeSelf();
        return true;
      },
      [](Object& o, bool on) { o.SetActive(on); });
  return true;
}();

}  // namespace

void AnimBindings::Register(AnimProperty property) {
  auto& t = Table();
  // The name is copied before the move empties it. Replacing an entry assigns into the same map
  // node, so pointers handed out by Find stay valid and see the new functions.
  const std::string key = property.name;
  t[key] = std::move(property);
}

namespace {

// "Type.field": a registered 32-bit float field of a component on the
// animated object (a character's pose values, say). Made on first use.
const AnimProperty* ComponentFloat(std::string_view name) {
  // Splits at the first dot; failures return null and are not stored, so a later call tries again.
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const TypeInfo* type = TypeRegistry::Find(std::string(name.substr(0, dot)));
  if (!type || type->kind != TypeInfo::Kind::Component) return nullptr;
  const FieldInfo* field = type->FindField(std::string(name.substr(dot + 1)));
  if (!field || !field->floatAt) return nullptr;
  // Searches the components at each call, so no pointer is kept to a component that may be
  // destroyed later.
  auto at = [type, field](Object& o) -> float* {
    for (const auto& c : o.components())
      if (!c->IsDestroyed() && type->isInstance(c.get())) return field->floatAt(c.get());
    return nullptr;
  };
  AnimProperty p;
  p.name = std::string(name);
  p.kind = AnimKind::Numbers;
  p.size = 1;
  p.get = [at](Object& o, AnimValue& v) {
    const float* f = at(o);
    if (f) v.n[0] = *f;
    // False when no such component is on the object, which lets the caller skip the binding.
    return f != nullptr;
  };
  p.set = [at](Object& o, const AnimValue& v) {
    if (float* f = at(o)) *f = v.n[0];
  };
  AnimBindings::Register(std::move(p));
  return AnimBindings::Find(name);
}

}  // namespace

const AnimProperty* AnimBindings::Find(std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  if (it != t.end()) return &it->second;
  return ComponentFloat(name);
}

void AnimBindings::RegisterFloat(const std::string& name, std::function<bool(Object&, float&)> get,
                                 std::function<void(Object&, float)> set) {
  AnimProperty p;
  p.name = name;
  p.kind = AnimKind::Numbers;
  p.size = 1;
  p.get = [get = std::move(get)](Object& o, AnimValue& v) { return get(o, v.n[0]); };
  p.set = [set = std::move(set)](Object& o, const AnimValue& v) { set(o, v.n[0]); };
  Register(std::move(p));
}

void AnimBindings::RegisterFlag(const std::string& name, std::function<bool(Object&, bool&)> get,
                                std::function<void(Object&, bool)> set) {
  AnimProperty p;
  p.name = name;
  p.kind = AnimKind::Flag;
  p.get = [get = std::move(get)](Object& o, AnimValue& v) { return get(o, v.flag); };
  p.set = [set = std::move(set)](Object& o, const AnimValue& v) { set(o, v.flag); };
  Register(std::move(p));
}

}  // namespace ds

/*
 * Holds the program's type descriptions in two tables: one by C++ type, which owns them, and one
 * by name, which points into the first. Registration creates an entry through Of and then
 * publishes it through Name; lookups of a field or method follow the base chain.
 */
#include "platform/core/registry.h"

#include <unordered_map>

namespace ds {
namespace {
struct Reg {
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::map<std::string, TypeInfo*> byName;
};
// Built on first use, so static registrations in other source files can run in any order.
Reg& R() {
  static Reg r;
  return r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  // The type itself comes first, so its field hides a base's of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const auto& f : fields) fn(f);
}

TypeInfo& TypeRegistry::Of(std::type_index t) {
  // Makes an empty entry when needed, so a base can be referred to before its own registration
  // runs.
  auto& slot = R().byType[t];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->cpp = t;
  }
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = R().byName.find(name);
  return it == R().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) {
  auto it = R().byType.find(t);
  return it == R().byType.end() ? nullptr : it->second.get();
}

void TypeRegistry::Name(TypeInfo& info, const std::string& name) {
  info.name = name;
  R().byName[name] = &info;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : R().byName) out.push_back(t);
  return out;
}

}  // namespace ds

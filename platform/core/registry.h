#pragma once
// Type registry: every component, record and value struct that content can
// name registers its authored fields and its scene-callable methods here,
// next to its class.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/handle.h"

namespace ds {

using json = nlohmann::json;
class Component;
struct TypeInfo;

// What a field reader may ask of the loader. Errors are prefixed with the
// place (file, object path, component, field) by the loader.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual void Error(const std::string& message) = 0;
  // Resolve an object path once the whole tree exists. `type` null means the
  // object itself, else the component of that type on it.
  virtual void DeferRef(RefBase* target, const std::string& path, const TypeInfo* type) = 0;
  // The asset as its Asset part (a std::shared_ptr<Asset> held as void).
  virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) = 0;
  // The record as a pointer to `type` itself (see TypeInfo::toBase).
  virtual std::shared_ptr<void> LoadRecord(const std::string& reference, const TypeInfo* type) = 0;
  // Name of the field being read, for nested values ("items[2].name").
  virtual void PushField(const std::string& name) = 0;
  virtual void PopField() = 0;
};

using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;
using RefVisitor = std::function<void(RefBase&, const TypeInfo*)>;

struct FieldInfo {
  std::string name;
  std::function<void(void*, const json&, ReadContext&)> read;
  std::function<json(const void*)> write;
  std::function<void(void*, const RefVisitor&)> visitRefs;  // empty: holds no refs
  std::function<float*(void*)> floatAt;  // 32-bit float fields: where the value lives (animation)
};

// What a registered validation reports to: one fault of the value being
// checked, with the field it is about as a path from the type ("itemList",
// "sortingLevels[2]", "steps[3][0]"; "" for the whole value). The checker adds
// the file and the record id or object path.
class Validation {
 public:
  virtual ~Validation() = default;
  virtual void Error(const std::string& field, const std::string& message) = 0;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component*, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp = typeid(void);
  enum class Kind { Component, Record, Struct } kind = Kind::Component;
  std::function<std::unique_ptr<Component>()> create;                    // components
  std::function<std::unique_ptr<Component>(const Component&)> clone;     // components
  std::function<std::shared_ptr<void>()> createRecord;                   // records
  std::function<void(void*)> resetRecord;  // records: back to a fresh value, dropping what it names
  std::function<bool(const Component*)> isInstance;                      // components
  const TypeInfo* base = nullptr;  // registered base, whose fields are inherited
  // Records: turns a pointer to this type into one to `base` (held as void).
  std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> toBase;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Rules beyond each field's own type, run on a finished value: a record
  // once it is built, a component of a scene once the scene is built (by
  // `--check-content`). The argument is the record as this type, or the
  // Component*.
  std::vector<std::function<void(const void*, Validation&)>> validations;

  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class TypeRegistry {
 public:
  static TypeInfo& Of(std::type_index t);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index t);
  static void Name(TypeInfo& info, const std::string& name);
  static std::vector<const TypeInfo*> All();
};

// Per-type reading, writing and ref visiting of field values.
template <class T, class = void>
struct FieldCodec;

template <class T>
const TypeInfo* TypeOf();

}  // namespace ds

#include "platform/core/field_codec.h"

namespace ds {

template <class T>
const TypeInfo* TypeOf() {
  TypeInfo& info = TypeRegistry::Of(typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    if (!info.isInstance) {
      info.cpp = typeid(T);
      info.kind = TypeInfo::Kind::Component;
      info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
      if constexpr (std::is_copy_constructible_v<T>)
        info.clone = [](const Component& c) -> std::unique_ptr<Component> {
          return std::make_unique<T>(static_cast<const T&>(c));
        };
      if constexpr (std::is_default_constructible_v<T>)
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
  }
  return &info;
}

// Registration builder: `static const auto reg = Register<Foo>("Foo").Field(...).Method(...);`
template <class T>
class Register {
 public:
  explicit Register(const std::string& name, TypeInfo::Kind kind = DefaultKind()) : info_(TypeRegistry::Of(typeid(T))) {
    TypeOf<T>();
    info_.cpp = typeid(T);
    info_.kind = kind;
    if (kind == TypeInfo::Kind::Record) {
      if constexpr (std::is_default_constructible_v<T>)
        info_.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
      if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>)
        info_.resetRecord = [](void* p) { *static_cast<T*>(p) = T(); };
    }
    TypeRegistry::Name(info_, name);
  }
  template <class B>
  Register& Base() {
    info_.base = TypeOf<B>();
    if constexpr (!std::is_base_of_v<Component, T>)
      info_.toBase = [](const std::shared_ptr<void>& p) {
        return std::static_pointer_cast<void>(std::shared_ptr<B>(std::static_pointer_cast<T>(p)));
      };
    return *this;
  }
  template <class M>
  Register& Field(const std::string& name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* o, const json& j, ReadContext& ctx) { FieldCodec<M>::Read(static_cast<T*>(o)->*member, j, ctx); };
    f.write = [member](const void* o) { return FieldCodec<M>::Write(static_cast<const T*>(o)->*member); };
    if constexpr (FieldCodec<M>::kHasRefs)
      f.visitRefs = [member](void* o, const RefVisitor& v) { FieldCodec<M>::VisitRefs(static_cast<T*>(o)->*member, v); };
    if constexpr (std::is_same_v<M, float>) f.floatAt = [member](void* o) { return &(static_cast<T*>(o)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A rule for finished values: `fn(const T&, ds::Validation&)` reports each
  // fault with its field path. A type's rules and its bases' all run.
  template <class Fn>
  Register& Validate(Fn fn) {
    if constexpr (std::is_base_of_v<Component, T>)
      info_.validations.push_back([fn](const void* p, Validation& v) {
        if (auto* t = dynamic_cast<const T*>(static_cast<const Component*>(p))) fn(*t, v);
      });
    else
      info_.validations.push_back([fn](const void* p, Validation& v) { fn(*static_cast<const T*>(p), v); });
    return *this;
  }
  Register& Method(const std::string& name, void (T::*fn)()) {
    info_.methods.push_back({name, [fn](Component* c, const MethodArg&) { (static_cast<T*>(c)->*fn)(); }});
    return *this;
  }
  template <class A>
  Register& Method(const std::string& name, void (T::*fn)(A)) {
    using Arg = std::decay_t<A>;
    info_.methods.push_back({name, [fn](Component* c, const MethodArg& a) {
                               Arg value{};
                               if (const Arg* p = std::get_if<Arg>(&a)) value = *p;
                               // JSON writes 1 for 1.0: a whole number also serves a float method.
                               if constexpr (std::is_same_v<Arg, float>)
                                 if (const int* i = std::get_if<int>(&a)) value = static_cast<float>(*i);
                               (static_cast<T*>(c)->*fn)(value);
                             }});
    return *this;
  }

 private:
  static TypeInfo::Kind DefaultKind() {
    return std::is_base_of_v<Component, T> ? TypeInfo::Kind::Component : TypeInfo::Kind::Record;
  }
  TypeInfo& info_;
};

}  // namespace ds

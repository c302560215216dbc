/*
 * Gives registered fields one way to be read from JSON and written back, chosen at compile time by
 * the field's C++ type. Lists and value structs call the codecs of their parts and push a path
 * step around them, so an error names the exact place. Faults go to the context and reading goes
 * on with the next value. Object references are handed to the context by address to be resolved
 * later, so the field must not move after Read. Codecs with kHasRefs also offer VisitRefs, which
 * reaches those references again.
 */
#pragma once
// Reading authored values into C++ fields by their declared type.
// Included from registry.h; other layers add codecs for their own types.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace ds {

class Object;

// Base for plain structs held by value inside components or records; they
// register their fields like records do.
struct ValueStruct {};

namespace codec {
inline std::string Kind(const json& j) { return j.type_name(); }
bool ReadColor(const json& j, Color& out);
}  // namespace codec

// 0 and 1 are not taken as false and true. As with the other plain values here, a fault leaves the
// field's earlier value in place.
template <>
struct FieldCodec<bool> {
  static constexpr bool kHasRefs = false;
  static void Read(bool& v, const json& j, ReadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else ctx.Error("expected true or false, got " + codec::Kind(j));
  }
  static json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kHasRefs = false;
  static void Read(T& v, const json& j, ReadContext& ctx) {
    if (!j.is_number()) {
      ctx.Error("expected a number, got " + codec::Kind(j));
      return;
    }
    if constexpr (std::is_integral_v<T>) {
      // The JSON library keeps 2.0 as a floating value, so a whole-number field takes 2 but
      // rejects 2.0.
      if (!j.is_number_integer()) {
        ctx.Error("expected a whole number");
        return;
      }
    }
    v = j.get<T>();
  }
  static json Write(const T& v) { return v; }
};

// Enumerations are authored by number, so renumbering the enumerators changes the meaning of
// existing content.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool kHasRefs = false;
  static void Read(T& v, const json& j, ReadContext& ctx) {
    if (j.is_number_integer()) v = static_cast<T>(j.get<int>());
    else ctx.Error("expected the number of an enumeration value, got " + codec::Kind(j));
  }
  static json Write(const T& v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool kHasRefs = false;
  static void Read(std::string& v, const json& j, ReadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.Error("expected a text, got " + codec::Kind(j));
  }
  static json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static constexpr bool kHasRefs = false;
  static void Read(Vector2& v, const json& j, ReadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) v = {j[0].get<float>(), j[1].get<float>()};
    else ctx.Error("expected [x, y]");
  }
  static json Write(const Vector2& v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static constexpr bool kHasRefs = false;
  static void Read(Vector3& v, const json& j, ReadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
      // Checks the elements before assigning, so a bad one cannot leave the vector half changed.
      // Two numbers are enough: [3, 4] becomes (3, 4, 0).
      for (const auto& e : j)
        if (!e.is_number()) {
          ctx.Error("expected [x, y, z]");
          return;
        }
      v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    } else {
      ctx.Error("expected [x, y, z]");
    }
  }
  static json Write(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
  static constexpr bool kHasRefs = false;
  static void Read(Color& v, const json& j, ReadContext& ctx) {
    if (!codec::ReadColor(j, v)) ctx.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
  }
  // Written as fractions even if authored as hex text; Read takes both forms.
  static json Write(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void Read(Ref<T>& v, const json& j, ReadContext& ctx) {
    // Cleared first, so null, an empty text or a fault leaves no reference, unlike the plain
    // values, which keep what they had.
    v = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) {
      ctx.Error("expected an object path, got " + codec::Kind(j));
      return;
    }
    // Only the address and the path are passed on. A null type stands for the object itself;
    // otherwise the type says which component is wanted.
    ctx.DeferRef(&v, j.get<std::string>(), std::is_same_v<T, Object> ? nullptr : TypeOf<T>());
  }
  // Tells only whether the reference is set, so the result cannot be read back as a path.
  static json Write(const Ref<T>& v) { return static_cast<bool>(v); }
  static void VisitRefs(Ref<T>& v, const RefVisitor& fn) { fn(v, std::is_same_v<T, Object> ? nullptr : TypeOf<T>()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kHasRefs = FieldCodec<T>::kHasRefs;
  static void Read(std::vector<T>& v, const json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + codec::Kind(j));
      return;
    }
    // Emptied before resizing, so an element that fails to read holds a fresh value and not one
    // left from the earlier list.
    v.clear();
    v.resize(j.size());  // sized first: deferred refs keep their addresses
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushField("[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], j[i], ctx);
      ctx.PopField();
    }
  }
  static json Write(const std::vector<T>& v) {
    json a = json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static void VisitRefs(std::vector<T>& v, const RefVisitor& fn) {
    // Element codecs without references have no VisitRefs, so the loop must be dropped at compile
    // time or such lists would not build.
    if constexpr (FieldCodec<T>::kHasRefs)
      for (auto& e : v) FieldCodec<T>::VisitRefs(e, fn);
  }
};

// Flags by index (a level's answer marks): std::vector<bool> hands out
// proxies, not references, so it gets its own reader.
template <>
struct FieldCodec<std::vector<bool>> {
  static constexpr bool kHasRefs = false;
  static void Read(std::vector<bool>& v, const json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + codec::Kind(j));
      return;
    }
    // The flags start as false, so a bad entry stays false and the ones after it keep their index.
    v.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_boolean()) {
        v[i] = j[i].get<bool>();
        continue;
      }
      ctx.PushField("[" + std::to_string(i) + "]");
      ctx.Error("expected true or false, got " + codec::Kind(j[i]));
      ctx.PopField();
    }
  }
  static json Write(const std::vector<bool>& v) {
    json a = json::array();
    for (const bool b : v) a.push_back(b);
    return a;
  }
};

// Assets (pictures, sounds, controllers, templates) by file path; records
// (`file.json#id`) shared by reference.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  // The target is shared, not part of this field's owner, so visits to the owner's references do
  // not go into it.
  static constexpr bool kHasRefs = false;
  static void Read(std::shared_ptr<T>& v, const json& j, ReadContext& ctx) {
    v.reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) {
      ctx.Error("expected a file path, got " + codec::Kind(j));
      return;
    }
    // An asset is checked by a dynamic cast and becomes null if it is not a T. A record comes back
    // untyped and is cast without a check, so LoadRecord must return a pointer to a T.
    if constexpr (std::is_base_of_v<Asset, T>)  // the context hands back the Asset part
      v = std::dynamic_pointer_cast<T>(std::static_pointer_cast<Asset>(ctx.LoadAsset(typeid(T), j.get<std::string>())));
    else
      v = std::static_pointer_cast<T>(ctx.LoadRecord(j.get<std::string>(), TypeOf<T>()));
  }
  static json Write(const std::shared_ptr<T>& v) {
    // An asset gives a path that Read can load again; a record gives only true when set.
    if constexpr (std::is_base_of_v<Asset, T>) return v ? json(v->path) : json(nullptr);
    else return v ? json(true) : json(nullptr);
  }
};

// A value struct with registered fields, read from a JSON object.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_base_of_v<ValueStruct, T>>> {
  // Which fields a struct has is known only at run time, so this is true even for one without
  // references; VisitRefs then skips fields that have no visitor.
  static constexpr bool kHasRefs = true;
  static void Read(T& v, const json& j, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object, got " + codec::Kind(j));
      return;
    }
    const TypeInfo* t = TypeOf<T>();
    // Only keys present in the JSON are read, so the others keep the struct's own defaults.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = t->FindField(it.key());
      // Pushed before the field is checked, so the error for an unknown key carries that key in
      // its path as well.
      ctx.PushField("." + it.key());
      if (!f) ctx.Error("no field '" + it.key() + "' in " + t->name);
      else f->read(&v, it.value(), ctx);
      ctx.PopField();
    }
  }
  static json Write(const T& v) {
    json o = json::object();
    TypeOf<T>()->ForEachField([&](const FieldInfo& f) { o[f.name] = f.write(&v); });
    return o;
  }
  static void VisitRefs(T& v, const RefVisitor& fn) {
    TypeOf<T>()->ForEachField([&](const FieldInfo& f) {
      if (f.visitRefs) f.visitRefs(&v, fn);
    });
  }
};

}  // namespace ds

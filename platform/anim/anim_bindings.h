#pragma once
// The properties that clips can animate, by name. The transform ones
// (position, scale, rotation, active) are built in; modules with drawable
// things add theirs (colour, alpha, picture) from their own registrations.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"

namespace ds {

class Object;

// One animated value. Numbers use the first `size` slots of `n`.
struct AnimValue {
  float n[4] = {0, 0, 0, 0};
  bool flag = false;
  std::shared_ptr<Asset> asset;
};

enum class AnimKind {
  Numbers,  // 1 to 4 numbers, interpolated and blended by weight
  Colour,   // 4 numbers, written as "#rrggbb[aa]" or [r, g, b, a]
  Flag,     // true/false, held from key to key
  Asset,    // a content file (a picture), held from key to key
};

struct AnimProperty {
  std::string name;
  AnimKind kind = AnimKind::Numbers;
  int size = 1;  // numbers of a Numbers value
  // Reads the object's current value; false when the object has nothing this
  // property animates (no such component), so the curve is skipped.
  std::function<bool(Object&, AnimValue&)> get;
  std::function<void(Object&, const AnimValue&)> set;
  // Asset properties: loads the file a key names (null key values mean none).
  std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)> load;

  bool Discrete() const { return kind == AnimKind::Flag || kind == AnimKind::Asset; }
  int Components() const { return kind == AnimKind::Colour ? 4 : kind == AnimKind::Numbers ? size : 0; }
};

class AnimBindings {
 public:
  // Adds a property, or replaces the one of the same name.
  static void Register(AnimProperty property);
  static const AnimProperty* Find(std::string_view name);

  // Shorthands for the common shapes.
  static void RegisterFloat(const std::string& name, std::function<bool(Object&, float&)> get,
                            std::function<void(Object&, float)> set);
  static void RegisterFlag(const std::string& name, std::function<bool(Object&, bool&)> get,
                           std::function<void(Object&, bool)> set);
};

}  // namespace ds

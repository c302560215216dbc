#pragma once
// The asset loader of templates (content/prefabs/*.json): builds the tree
// once, outside every scene (templateRoot), never awake.
#include <memory>
#include <string>

#include "platform/core/prefab.h"

namespace ds {

class PrefabLoader {
 public:
  static void Register();  // Assets::SetLoader(typeid(Prefab), ...)
  static std::shared_ptr<Asset> Load(const std::string& path, std::string& error);
  // True while `path` is being built (an instance of it inside itself is a cycle).
  static bool Building(const std::string& path);
  static void Clear();
};

}  // namespace ds

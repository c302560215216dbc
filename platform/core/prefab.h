#pragma once
// A template (prefab): an object tree kept outside every scene, copied by
// Instantiate. Loaded from content/prefabs/*.json by the content loader.
#include <memory>

#include "platform/core/asset.h"
#include "platform/core/object.h"

namespace ds {

struct Prefab : Asset {
  std::unique_ptr<Object> root;
  Object* Root() const { return root.get(); }
};

}  // namespace ds

#include "platform/content/prefab_loader.h"

#include <cstdlib>
#include <map>

#include "platform/content/content.h"
#include "platform/content/content_loader.h"
#include "platform/content/json_file.h"
#include "platform/content/record_store.h"
#include "platform/core/handle.h"
#include "platform/core/asset.h"

namespace ds {
namespace {
// Templates being built. A field that names one (a template that spawns
// copies of itself) gets the unfinished asset, complete once the outer build ends.
std::map<std::string, std::shared_ptr<Prefab>>& InProgress() {
  static std::map<std::string, std::shared_ptr<Prefab>> m;
  return m;
}

// Cached templates (and records that hold them) are object trees whose
// destructors use the ref slot table, another static, and records are
// emptied through the type registry. Emptying the caches
// from an exit handler registered after all three exist runs it first.
void ReleaseAtExit() {
  static const bool once = [] {
    { Handled probe; }  // brings the slot table and its free list into being
    Assets::Clear();  // brings the asset cache into being (it is empty yet)
    (void)TypeRegistry::All();  // records are emptied through their types
    RecordStore::Clear();
    std::atexit([] {
      RecordStore::BreakCycles();
      Assets::Clear();
    });
    return true;
  }();
  (void)once;
}

const bool registered = (PrefabLoader::Register(), true);
}  // namespace

void PrefabLoader::Register() {
  ReleaseAtExit();
  Assets::SetLoader(typeid(Prefab), &PrefabLoader::Load);
}

bool PrefabLoader::Building(const std::string& path) { return InProgress().count(path) != 0; }

std::shared_ptr<Asset> PrefabLoader::Load(const std::string& path, std::string& error) {
  if (auto it = InProgress().find(path); it != InProgress().end()) return it->second;
  json doc;
  std::string why;
  const JsonFileStatus st = ReadJsonFile(path, doc, why);
  if (st == JsonFileStatus::Missing) {
    error = "no template '" + path + "'";
    return nullptr;
  }
  if (st == JsonFileStatus::Invalid) {
    error = "template '" + path + "' is " + why;
    return nullptr;
  }
  if (!doc.is_object()) {
    error = "template '" + path + "' is not one object";
    return nullptr;
  }
  auto prefab = std::make_shared<Prefab>();
  InProgress()[path] = prefab;
  ContentLoader loader(path);
  prefab->root = loader.BuildTemplate(doc);
  InProgress().erase(path);
  prefab->root->templateRoot = true;
  return prefab;
}

void PrefabLoader::Clear() { InProgress().clear(); }

}  // namespace ds

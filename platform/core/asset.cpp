#include "platform/core/asset.h"

#include <map>

namespace ds {
namespace {
struct AssetState {
  std::string root = "content";
  std::map<std::type_index, Assets::Loader> loaders;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
AssetState& A() {
  static AssetState a;
  return a;
}
}  // namespace

void Assets::SetLoader(std::type_index type, Loader loader) { A().loaders[type] = std::move(loader); }

std::shared_ptr<Asset> Assets::Load(std::type_index type, const std::string& path, std::string& error) {
  auto& a = A();
  const auto key = std::make_pair(type, path);
  if (auto it = a.cache.find(key); it != a.cache.end()) return it->second;
  auto lit = a.loaders.find(type);
  if (lit == a.loaders.end()) {
    error = "no loader for this kind of asset";
    return nullptr;
  }
  auto asset = lit->second(path, error);
  if (asset) {
    asset->path = path;
    a.cache[key] = asset;
  }
  return asset;
}

void Assets::SetContentRoot(const std::string& dir) {
  A().root = dir;
  A().cache.clear();
}
const std::string& Assets::ContentRoot() { return A().root; }
std::string Assets::FullPath(const std::string& path) { return A().root + "/" + path; }
void Assets::Clear() { A().cache.clear(); }

}  // namespace ds

/*
 * Keeps a loader per asset type and a cache of what the loaders returned, both in one static
 * state. Load answers from the cache or runs the type's loader. SetContentRoot and Clear drop the
 * cache but keep the loaders, and assets already handed out live on with their holders.
 */
#include "platform/core/asset.h"

#include <map>

#include "platform/core/content_reader.h"
#include "platform/core/log.h"

namespace ds {
namespace {
struct AssetState {
  std::map<std::type_index, Assets::Loader> loaders;
  // The type is part of the key because the typed Load casts without a check.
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
  // Only a success is cached, so after a failure the next Load runs the loader again.
  if (asset) {
    asset->path = path;
    asset->name = Asset::StemOf(path);
    a.cache[key] = asset;
  }
  return asset;
}

std::string Asset::StemOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = file.find_last_of('.');
  // A leading dot starts no extension: ".hidden" stays whole, while "a.tar.gz" becomes "a.tar".
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return file;
}

bool Assets::SetContentRoot(const std::string& location) {
  // Dropped before the switch, so the cache is empty even when Use fails.
  A().cache.clear();
  std::string why;
  if (ContentReader::Use(location, why)) return true;
  Debug::Log(why);
  return false;
}
const std::string& Assets::ContentRoot() { return ContentReader::Location(); }
void Assets::Clear() { A().cache.clear(); }

}  // namespace ds

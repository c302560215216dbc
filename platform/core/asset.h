#pragma once
// Assets are files under the content folder (pictures, sounds, animation
// controllers, templates), loaded once and shared for the whole run.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace ds {

struct Asset {
  std::string path;  // content-relative, as authored
  virtual ~Asset() = default;
};

class Assets {
 public:
  // A loader returns the asset or null with `error` set.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)>;
  static void SetLoader(std::type_index type, Loader loader);
  static std::shared_ptr<Asset> Load(std::type_index type, const std::string& path, std::string& error);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
    return std::static_pointer_cast<T>(Load(typeid(T), path, error));
  }
  static void SetContentRoot(const std::string& dir);
  static const std::string& ContentRoot();
  static std::string FullPath(const std::string& path);
  static void Clear();  // drops the cache (tests, content reload)
};

}  // namespace ds

#pragma once
// Assets are content files (pictures, sounds, animation
// controllers, templates), loaded once and shared for the whole run.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace ds {

struct Asset {
  std::string path;  // content-relative, as authored
  // The file name without folder and last extension ("pictures/steps/r1_s2.png"
  // -> "r1_s2"); games compare pictures by it. Set by Assets::Load.
  std::string name;
  virtual ~Asset() = default;

  static std::string StemOf(const std::string& path);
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
  // Reads content from `location` (a folder or an archive, see
  // ContentReader::Use) and drops the cache; false with the reason logged.
  static bool SetContentRoot(const std::string& location);
  static const std::string& ContentRoot();
  static void Clear();  // drops the cache (tests, content reload)
};

}  // namespace ds

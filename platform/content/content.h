#pragma once
// The content (a folder or a packed archive, read through ContentReader):
// the scene list (scenes/index.json), building scenes for
// the SceneManager, and the caches of templates and records.
#include <memory>
#include <string>
#include <vector>

namespace ds {

class Object;

class Content {
 public:
  struct SceneEntry {
    std::string name;
    std::string file;  // content-relative, "scenes/Main.json"
  };

  // Points everything at `location` (a folder or an archive): the reader,
  // fresh caches, the scene list from scenes/index.json and the
  // SceneManager's builder. False (with the reasons logged) when the
  // archive is damaged or the index cannot be read; index entries that can
  // be read are still installed.
  static bool Install(const std::string& location);
  // The reader and fresh caches only (used by Install and the checker);
  // false with the reason for a damaged archive (the one-argument form
  // reports it as a content error).
  static bool UseFolder(const std::string& location, std::string& error);
  static void UseFolder(const std::string& location);

  // Reads scenes/index.json of the current folder; problems go to `errors`.
  static std::vector<SceneEntry> ReadIndex(std::vector<std::string>& errors);
  static const std::vector<SceneEntry>& Scenes();
  // Builds the named scene's roots, detached, refs resolved. False only when
  // the scene cannot be built at all (no such scene, file missing or not JSON);
  // smaller faults are reported and the defaults kept.
  static bool BuildScene(const std::string& name, std::vector<std::unique_ptr<Object>>& roots, std::string& error);
  static bool BuildSceneFile(const SceneEntry& entry, std::vector<std::unique_ptr<Object>>& roots,
                             std::string& error);

  static std::string Shown(const std::string& file);     // in error lines: "content/scenes/Main.json"
  static void ClearCaches();  // templates, records, parsed record files
};

}  // namespace ds

/*
 * Points the program at a content location and turns its scene index into scenes. Install switches
 * the reader, keeps the entries that ReadIndex accepts in one static list, and gives the
 * SceneManager their names together with BuildScene as its builder. BuildScene looks names up in
 * that same list, so it finds nothing until Install has filled it. Install reports its own errors,
 * while the build methods hand theirs back through `error`.
 */
#include "platform/content/content.h"

#include <set>

#include "platform/content/content_errors.h"
#include "platform/content/content_loader.h"
#include "platform/content/json_file.h"
#include "platform/content/prefab_loader.h"
#include "platform/content/record_store.h"
#include "platform/core/asset.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"

namespace ds {
namespace {
const char* const kIndex = "scenes/index.json";
std::vector<Content::SceneEntry>& Entries() {
  static std::vector<Content::SceneEntry> e;
  return e;
}
}  // namespace

bool Content::UseFolder(const std::string& location, std::string& error) {
  // The assets and the caches below are emptied even when the location turns out bad, so nothing
  // read from the previous folder outlives the switch.
  Assets::Clear();
  const bool ok = ContentReader::Use(location, error);
  ClearCaches();
  PrefabLoader::Register();
  return ok;
}

void Content::UseFolder(const std::string& location) {
  if (std::string why; !UseFolder(location, why)) ContentErrors::Report(why);
}

void Content::ClearCaches() {
  RecordStore::Clear();
  PrefabLoader::Clear();
}

std::string Content::Shown(const std::string& file) { return ContentReader::Shown(file); }

std::vector<Content::SceneEntry> Content::ReadIndex(std::vector<std::string>& errors) {
  std::vector<SceneEntry> out;
  json doc;
  std::string why;
  if (ReadJsonFile(kIndex, doc, why) != JsonFileStatus::Ok) {
    errors.push_back(Shown(kIndex) + ": " + why);
    return out;
  }
  if (!doc.is_array()) {
    errors.push_back(Shown(kIndex) + ": expected a list of {\"name\": NAME, \"file\": \"scenes/NAME.json\"}");
    return out;
  }
  // The first entry with a name wins: for A, B, A the result is A, B and an error at [2].
  std::set<std::string> seen;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    const std::string place = Shown(kIndex) + ": [" + std::to_string(i) + "]: ";
    // The order of these tests matters: on a const json, operator[] needs an object that has the
    // key.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
        !e["file"].is_string()) {
      errors.push_back(place + "expected {\"name\": NAME, \"file\": \"scenes/NAME.json\"}");
      continue;
    }
    SceneEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
    if (!seen.insert(entry.name).second) {
      errors.push_back(place + "a second scene named '" + entry.name + "'");
      continue;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

const std::vector<Content::SceneEntry>& Content::Scenes() { return Entries(); }

bool Content::Install(const std::string& location) {
  std::vector<std::string> errors;
  // Emptied first, so a location that fails leaves no scenes of the previous one behind.
  Entries().clear();
  if (std::string why; !UseFolder(location, why)) errors.push_back(why);
  else Entries() = ReadIndex(errors);
  if (ContentReader::IsArchive()) Debug::Log("content: read from the archive " + ContentReader::Location());
  for (const auto& e : errors) ContentErrors::Report(e);
  std::vector<std::string> names;
  for (const auto& e : Entries()) names.push_back(e.name);
  // Reached after a failure too, when the manager gets an empty or shortened list in place of its
  // old one.
  SceneManager::SetSceneList(std::move(names));
  SceneManager::SetBuilder(&Content::BuildScene);
  return errors.empty();
}

bool Content::BuildScene(const std::string& name, std::vector<std::unique_ptr<Object>>& roots, std::string& error) {
  // ReadIndex lets no name through twice, so the first match is the only one.
  for (const auto& e : Entries())
    if (e.name == name) return BuildSceneFile(e, roots, error);
  error = Shown(kIndex) + ": no scene '" + name + "'";
  return false;
}

bool Content::BuildSceneFile(const SceneEntry& entry, std::vector<std::unique_ptr<Object>>& roots,
                             std::string& error) {
  const std::string& file = entry.file;
  json doc;
  std::string why;
  const JsonFileStatus st = ReadJsonFile(file, doc, why);
  // A missing file is blamed on the index, which names it; a file that exists but does not parse
  // is blamed itself.
  if (st == JsonFileStatus::Missing) {
    error = Shown(kIndex) + ": " + entry.name + ": no scene file '" + file + "'";
    return false;
  }
  if (st == JsonFileStatus::Invalid) {
    error = Shown(file) + ": " + why;
    return false;
  }
  if (!doc.is_array()) {
    error = Shown(file) + ": expected a list of root objects";
    return false;
  }
  ContentLoader loader(file);
  // `roots` is assigned only here, so each failure above leaves the caller's vector as it was.
  roots = loader.BuildScene(doc);
  return true;
}

}  // namespace ds

#pragma once
// The persistent key-value store: texts by key, in settings.json of the data
// folder. Every change rewrites the file atomically (a temporary file in the
// same folder, flushed to disk, then renamed over the old one), so a crash
// leaves the old file or the new one, never half of one. A damaged file
// reads as empty with one log line; the next write first renames it to
// settings.json.damaged-N, so what it held is never thrown away.
// A file that is there but cannot be read is never replaced in that run.
#include <string>

namespace ds {

class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";

  // Reads dataDir/settings.json (first use opens DataDir::Get()).
  static void Open(const std::string& dataDir);
  static const std::string& FilePath();

  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Each change is written at once; a failed write keeps the value for this
  // run and logs a line.
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace ds

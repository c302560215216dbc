/*
 * Keeps the app's settings as a map of texts in memory and as one JSON object on disk. The first
 * access opens the file in the data folder, reads are served from the map, and each change
 * rewrites the whole file through Save. A file that cannot be read or decoded gives an empty map,
 * and the Store's flags then tell Save how to treat what is on disk. Nothing here locks the shared
 * Store.
 */
#include "platform/store/settings.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

namespace ds {
namespace {

using nlohmann::json;

struct Store {
  bool open = false;
  std::string dir, file;
  std::map<std::string, std::string> values;
  // Set when the file is there but could not be read: replacing it would
  // throw away what it holds, so changes stay in memory for this run.
  std::string unreadable;
  // Set when the file did not decode: the first write keeps it aside first.
  bool damaged = false;
};
Store& S() {
  static Store s;
  return s;
}

// Only an object of texts counts; anything else is damage.
bool Decode(const std::string& text, std::map<std::string, std::string>& out, std::string& why) {
  // The false turns exceptions off: bad input gives a discarded value instead.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = text.empty() ? "empty file" : "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    why = std::string("expected an object of texts, found ") + j.type_name();
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) {
      why = "the value of '" + it.key() + "' is not a text";
      return false;
    }
    // `out` may be partly filled when a later value is refused, so the caller passes a map it can
    // throw away.
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

// Opens the store on first use. Open itself goes through S(), because calling Ready there before
// `open` is set would recurse.
Store& Ready() {
  Store& s = S();
  if (!s.open) Settings::Open(DataDir::Get());
  return s;
}

void Save() {
  Store& s = S();
  if (!s.unreadable.empty()) {
    Debug::Log("Settings: cannot write " + s.file + ": it could not be read (" + s.unreadable +
               "); the change is kept for this run only");
    return;
  }
  // Starts as an object so that an empty map is written as {}; a default json would be written as
  // null, which Decode takes for damage.
  json j = json::object();
  for (const auto& [k, v] : s.values) j[k] = v;
  // Texts that are not valid UTF-8 are stored with replacement characters.
  const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  if (s.damaged) {
    // Must come before Replace, which would overwrite the damaged file. If it fails, `damaged`
    // stays set and the next change tries again.
    const std::string aside = AtomicFile::SetAside(s.file, why);
    if (aside.empty()) {
      Debug::Log("Settings: cannot keep the damaged " + s.file + " aside (" + why +
                 "); the change is kept for this run only");
      return;
    }
    Debug::Log("Settings: the damaged file is kept as " + aside);
    // Cleared so that the next Save does not set aside the good file written below.
    s.damaged = false;
  }
  if (!AtomicFile::Replace(s.file, text, why)) Debug::Log("Settings: cannot write " + s.file + ": " + why);
}

}  // namespace

void Settings::Open(const std::string& dataDir) {
  Store& s = S();
  // Set even if reading fails, so a bad file is read and logged once rather than at each access.
  s.open = true;
  s.dir = dataDir.empty() ? "." : dataDir;
  s.file = s.dir + "/" + kFileName;
  s.values.clear();
  s.unreadable.clear();
  s.damaged = false;
  std::string text, why;
  bool missing = false;
  if (!AtomicFile::Read(s.file, text, missing, why)) {
    // No file is the normal first run: nothing is logged, and the first Save creates it.
    if (missing) return;
    Debug::Log("Settings: " + s.file + " cannot be read (" + why + "); starting with no settings");
    s.unreadable = why;
    return;
  }
  // Decoded into a local map, so a file with one bad value leaves no half-read settings behind.
  std::map<std::string, std::string> values;
  if (!Decode(text, values, why)) {
    Debug::Log("Settings: " + s.file + " is damaged (" + why + "); starting with no settings");
    s.damaged = true;
    return;
  }
  s.values = std::move(values);
}

const std::string& Settings::FilePath() { return Ready().file; }

bool Settings::HasKey(const std::string& key) { return Ready().values.count(key) > 0; }

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  const auto& v = Ready().values;
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->second;
}

void Settings::SetString(const std::string& key, const std::string& value) {
  Ready().values[key] = value;
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  // A key that was not there causes no write.
  if (Ready().values.erase(key)) Save();
}

void Settings::DeleteAll() {
  // Saves even when the map was empty already, so a damaged file is set aside and replaced by an
  // empty object.
  Ready().values.clear();
  Save();
}

}  // namespace ds

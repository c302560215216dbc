/*
 * Turns record files into shared objects, parsing a file once and building a record on the first
 * request for it. Get looks in the cache of built records, then lets File load and index the JSON,
 * picks the type, creates and registers the record, reads its fields and runs the validations.
 * BuildAll drives Get over a whole file. The caches live in one static Store until Clear, which
 * ends references into them; BreakCycles then empties the records that outlived the cache.
 */
#include "platform/content/record_store.h"

#include <unordered_map>

#include "platform/content/content.h"
#include "platform/content/json_file.h"
#include "platform/content/record_reader.h"

namespace ds {
namespace {

// `byId` points into `doc`, so `doc` must stay unchanged once it is indexed. The unique_ptr in
// Store keeps the struct at one address while the map grows.
struct RecordFile {
  bool ok = false;
  std::string error;
  json doc;
  std::string defaultType;
  std::unordered_map<std::string, const json*> byId;
  std::vector<std::string> ids;  // in file order
};

// A failed build is kept too, with an empty entry, so its fault is reported once and later
// requests get only a short error.
struct Built {
  RecordStore::Entry entry;
  bool failed = false;
};

struct Store {
  std::unordered_map<std::string, std::unique_ptr<RecordFile>> files;
  std::unordered_map<std::string, Built> built;  // "file#id"
  std::vector<RecordStore::Entry> keptAside;      // dropped from the cache but still held
};
Store& S() {
  static Store s;
  return s;
}

// Reads the file's layout once; problems of single entries are reported with
// the file's place, problems of the whole file come back as its error.
RecordFile& File(const std::string& file) {
  // The slot is filled even when loading fails, so a missing or invalid file gives the same error,
  // without another read, until Clear.
  auto& slot = S().files[file];
  if (slot) return *slot;
  slot = std::make_unique<RecordFile>();
  RecordFile& rf = *slot;
  std::string error;
  const JsonFileStatus st = ReadJsonFile(file, rf.doc, error);
  if (st == JsonFileStatus::Missing) {
    rf.error = "no record file '" + file + "'";
    return rf;
  }
  if (st == JsonFileStatus::Invalid) {
    rf.error = "record file '" + file + "' is " + error;
    return rf;
  }
  const json& doc = rf.doc;
  if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_array()) {
    rf.error = "record file '" + file + "' is not {\"type\": TYPE, \"records\": [...]}";
    return rf;
  }
  // From here on the file counts as usable: a faulty entry is reported and skipped while the
  // others still load.
  rf.ok = true;
  RecordReader place(file, "");
  if (auto t = doc.find("type"); t != doc.end()) {
    if (t->is_string()) rf.defaultType = t->get<std::string>();
    else place.Report("", "type", "expected a record type name");
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "records") place.Report("", "", "unknown key '" + it.key() + "'");
  const json& list = doc["records"];
  for (size_t i = 0; i < list.size(); ++i) {
    const json& r = list[i];
    const std::string where = "records[" + std::to_string(i) + "]";
    if (!r.is_object()) {
      place.Report(where, "", "expected a record {\"id\": ..., ...}");
      continue;
    }
    auto id = r.find("id");
    // The kind is tested before the value, because get<std::string> throws on anything that is not
    // a string.
    if (id == r.end() || !id->is_string() || id->get<std::string>().empty()) {
      place.Report(where, "", "a record without an id");
      continue;
    }
    const std::string name = id->get<std::string>();
    // emplace keeps the first record of an id; a duplicate stays out of `ids`, so BuildAll asks
    // for an id once.
    if (!rf.byId.emplace(name, &r).second) {
      place.Report(name, "", "a second record with this id");
      continue;
    }
    rf.ids.push_back(name);
  }
  return rf;
}

// Faults found by a type's validations, placed like the reader's own.
class RecordValidation : public Validation {
 public:
  // Keeps references to its arguments, so it must not outlive the call that made it.
  RecordValidation(RecordReader& reader, const std::string& id, const std::string& type)
      : reader_(reader), id_(id), type_(type) {}
  void Error(const std::string& field, const std::string& message) override {
    reader_.Report(id_, field.empty() ? type_ : type_ + "." + field, message);
  }

 private:
  RecordReader& reader_;
  const std::string& id_;
  const std::string& type_;
};

// Runs the rules of the record's own type first, then those of its bases. `p` is converted along
// with `t`, so a rule gets a pointer to the level it belongs to.
void RunValidations(const RecordStore::Entry& entry, RecordReader& reader, const std::string& id) {
  RecordValidation v(reader, id, entry.type->name);
  std::shared_ptr<void> p = entry.record;
  for (const TypeInfo* t = entry.type; t && p; t = t->base) {
    for (const auto& fn : t->validations) fn(p.get(), v);
    if (!t->base || !t->toBase) break;
    p = t->toBase(p);
  }
}

}  // namespace

RecordStore::Entry RecordStore::Get(const std::string& file, const std::string& id, std::string& error) {
  const std::string key = file + "#" + id;
  if (auto it = S().built.find(key); it != S().built.end()) {
    if (it->second.failed) error = "record '" + key + "' is broken";
    return it->second.entry;
  }
  RecordFile& rf = File(file);
  if (!rf.ok) {
    error = rf.error;
    return {};
  }
  auto rit = rf.byId.find(id);
  if (rit == rf.byId.end()) {
    error = "no record '" + id + "' in '" + file + "'";
    return {};
  }
  const json& j = *rit->second;
  RecordReader reader(file, id);
  // The record's own type wins over the file's. One that is not a string is reported, and the
  // file's default is used instead.
  std::string typeName = rf.defaultType;
  if (auto t = j.find("type"); t != j.end()) {
    if (t->is_string()) typeName = t->get<std::string>();
    else reader.Report(id, "type", "expected a record type name");
  }
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // The slot is made before the type is checked, so a failure is remembered as well.
  Built& b = S().built[key];
  if (!type || type->kind == TypeInfo::Kind::Component || !type->createRecord) {
    reader.Report(id, "", typeName.empty() ? "a record without a type" : "no record type '" + typeName + "'");
    b.failed = true;
    error = "record '" + key + "' is broken";
    return {};
  }
  b.entry = {type->createRecord(), type};
  // Registered before its fields are read, so records that name each other end.
  const Entry entry = b.entry;
  reader.Read(entry.record.get(), *type, j);
  // A record in a cycle may still be incomplete here; its rules see what is read.
  RunValidations(entry, reader, id);
  return entry;
}

bool RecordStore::BuildAll(const std::string& file, std::string& error) {
  RecordFile& rf = File(file);
  if (!rf.ok) {
    error = rf.error;
    return false;
  }
  // A broken record neither stops the loop nor changes the result: true means only that the file
  // itself could be read.
  for (const std::string& id : rf.ids) {
    std::string ignored;  // the record's own errors are reported with its place
    Get(file, id, ignored);
  }
  return true;
}

void RecordStore::Clear() {
  for (auto& [key, b] : S().built) {
    // A count of 1 means that only the cache holds the record, and built.clear() frees it. With 2
    // or more something else holds it, so a share is copied before the cache lets go.
    if (b.entry.record && b.entry.record.use_count() > 1) S().keptAside.push_back(b.entry);
  }
  S().built.clear();
  S().files.clear();
}

void RecordStore::BreakCycles() {
  Clear();
  // `aside` keeps the records alive while others are being reset, and gives up its shares when the
  // function ends.
  std::vector<Entry> aside = std::move(S().keptAside);
  S().keptAside.clear();
  for (Entry& e : aside) {
    if (e.type && e.type->resetRecord) e.type->resetRecord(e.record.get());
  }
}

}  // namespace ds

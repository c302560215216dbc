/*
 * Keeps the unsent records as a list in memory and writes the whole list to one JSON file. Add
 * writes at once, while Remove and changes made through Find reach the disk with the next Save.
 * Load reads the file back record by record, so one bad record does not cost the others. Encode
 * and Decode must agree on the field names and on the six texts.
 */
#include "shell/record_outbox.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/atomic_file.h"

namespace shell {
namespace {

using nlohmann::json;

// Keys are made from the system's random source, not the game's seeded
// generator: a seeded run must not repeat another run's keys.
std::random_device& Entropy() {
  static std::random_device rd;
  return rd;
}

// One to 200 visible ASCII characters; spaces, control characters and bytes of other alphabets
// fail, whether char is signed or not.
bool IsKey(const std::string& k) {
  if (k.empty() || k.size() > 200) return false;
  return std::all_of(k.begin(), k.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

std::string RecordOutbox::NewKey() {
  // Four 32-bit draws fill the 16 bytes, lowest byte first.
  unsigned char b[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t v = Entropy()();
    for (int j = 0; j < 4; ++j) b[i + j] = static_cast<unsigned char>(v >> (8 * j));
  }
  // Keeps the low four bits and sets the high four, so 0xab becomes 0x4b.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // 32 hex digits, four hyphens and the closing zero.
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

std::string RecordOutbox::Encode(const std::vector<OutboxEntry>& entries) {
  json list = json::array();
  for (const auto& e : entries) {
    json r = {{"key", e.key}, {"fields", e.fields}};
    if (e.refusals > 0) r["refusals"] = e.refusals;
    if (!e.lastError.empty()) r["lastError"] = e.lastError;
    if (e.lastStatus > 0) r["lastStatus"] = e.lastStatus;
    if (!e.endedAt.empty()) r["endedAt"] = e.endedAt;
    if (!e.playMode.empty()) r["playMode"] = e.playMode;
    list.push_back(std::move(r));
  }
  // One record a line: small, and still readable for a person.
  std::string text = "{\"records\": [\n";
  for (size_t i = 0; i < list.size(); ++i) {
    // Invalid UTF-8 is replaced; the default handler would throw and the save would fail.
    text += "  " + list[i].dump(-1, ' ', false, json::error_handler_t::replace);
    text += i + 1 < list.size() ? ",\n" : "\n";
  }
  text += "]}\n";
  return text;
}

bool RecordOutbox::Decode(const std::string& text, std::vector<OutboxEntry>& entries, std::string& why) {
  entries.clear();
  // With exceptions off, bad text gives a discarded value to test for.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = text.empty() ? "empty file" : "not valid JSON";
    return false;
  }
  // The order matters: reading a missing key of a const object is undefined, so contains comes
  // first.
  if (!j.is_object() || !j.contains("records") || !j["records"].is_array()) {
    why = "no list of records";
    return false;
  }
  bool whole = true;
  size_t index = 0;
  for (const auto& r : j["records"]) {
    const bool ok = r.is_object() && r.contains("key") && r["key"].is_string() && IsKey(r["key"].get<std::string>()) &&
                    r.contains("fields") && r["fields"].is_array() && r["fields"].size() == 6 &&
                    std::all_of(r["fields"].begin(), r["fields"].end(), [](const json& f) { return f.is_string(); });
    if (!ok) {
      // Only the first bad record is named; reading goes on and the result is still false.
      if (whole) why = "record " + std::to_string(index) + " is not a key and six texts";
      whole = false;
    } else {
      OutboxEntry e;
      e.key = r["key"].get<std::string>();
      for (size_t i = 0; i < 6; ++i) e.fields[i] = r["fields"][i].get<std::string>();
      // Optional; a value of the wrong kind is dropped, the record kept.
      if (auto it = r.find("refusals"); it != r.end() && it->is_number_unsigned() && *it <= 1000000)
        e.refusals = it->get<int>();
      if (auto it = r.find("lastError"); it != r.end() && it->is_string()) e.lastError = it->get<std::string>();
      if (auto it = r.find("lastStatus"); it != r.end() && it->is_number_unsigned() && *it < 1000)
        e.lastStatus = it->get<int>();
      if (auto it = r.find("endedAt"); it != r.end() && it->is_string()) e.endedAt = it->get<std::string>();
      if (auto it = r.find("playMode"); it != r.end() && it->is_string()) e.playMode = it->get<std::string>();
      entries.push_back(std::move(e));
    }
    ++index;
  }
  return whole;
}

void RecordOutbox::Load() {
  entries_.clear();
  std::string text, why;
  bool missing = false;
  if (ds::AtomicFile::Read(file_, text, missing, why)) {
    if (Decode(text, entries_, why)) return;
  } else if (missing) {
    return;
  }
  // Keep the file for a person (the next write would replace it) and go on
  // with the records that could be read.
  std::string asideWhy;
  const std::string aside = ds::AtomicFile::SetAside(file_, asideWhy);
  ds::Debug::Log("Outbox: " + file_ + " is damaged or unreadable (" + why + "); " +
                 (aside.empty() ? "could not keep it aside (" + asideWhy + ")" : "kept as " + aside) + ", " +
                 std::to_string(entries_.size()) + " record(s) read from it");
  // With no record read, nothing is written here and the file waits for the next Save.
  if (!entries_.empty()) Save();
}

// After a failed write the entry stays in the list, so a later Save that succeeds includes it.
bool RecordOutbox::Add(OutboxEntry entry) {
  entries_.push_back(std::move(entry));
  return Save();
}

// False means the key is unknown. Erasing moves the later entries, so pointers from Find must not
// be kept across it.
bool RecordOutbox::Remove(const std::string& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const OutboxEntry& e) { return e.key == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

// Rewrites the whole file each time. An outbox without a file name has nowhere to write and
// reports false without logging.
bool RecordOutbox::Save() {
  if (file_.empty()) return false;
  std::string why;
  if (ds::AtomicFile::Replace(file_, Encode(entries_), why)) return true;
  ds::Debug::Log("Outbox: cannot write " + file_ + ": " + why);
  return false;
}

const OutboxEntry* RecordOutbox::Find(const std::string& key) const {
  for (const auto& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

// The pointer is into the vector: Add may reallocate and leave it dangling.
OutboxEntry* RecordOutbox::Find(const std::string& key) {
  for (auto& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

}  // namespace shell

#pragma once
// Records of content/records/*.json, each built once on first use and shared
// by every field that names it ("records/items.json#apple").
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace ds {

class RecordStore {
 public:
  struct Entry {
    std::shared_ptr<void> record;  // points at a `type`
    const TypeInfo* type = nullptr;
  };
  // The record `id` of `file` (content-relative). A record that is still being
  // read (a cycle) is handed out as it is; it is complete once the outer read ends.
  // On failure the entry is empty and `error` says why.
  static Entry Get(const std::string& file, const std::string& id, std::string& error);
  // Builds every record of `file` (checking); false with `error` if the file
  // cannot be read at all.
  static bool BuildAll(const std::string& file, std::string& error);
  // Drops the cache. Records still held elsewhere (by a scene, or by each
  // other in a cycle) are kept aside for BreakCycles.
  static void Clear();
  // At run end: clears, then empties every record kept aside, so records
  // that name each other are freed too.
  static void BreakCycles();
};

}  // namespace ds

/*
 * Fills a record key by key through its type's registered fields; a key absent from the JSON
 * leaves its field untouched.
 */
#include "platform/content/record_reader.h"

namespace ds {

void RecordReader::Read(void* record, const TypeInfo& type, const json& j) {
  // `id` names the record, and is read as data only if the type registers such a field.
  const bool idIsField = type.FindField("id") != nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || (key == "id" && !idIsField)) continue;
    Enter(type.name, &key);
    if (const FieldInfo* f = type.FindField(key)) f->read(record, it.value(), *this);
    else Error("no such field");
    Leave();
  }
}

void RecordReader::DeferRef(RefBase* target, const std::string& path, const TypeInfo*) {
  target->Reset(nullptr);
  Error("a record cannot point at scene objects ('" + path + "')");
}

}  // namespace ds

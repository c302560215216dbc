/*
 * Gives readers of content files one way to report a fault with its place and to fetch assets and
 * records. The place is kept in parts (section, field pointer, stack of nested names) that
 * FieldLabel joins on demand. LoadAsset and LoadRecord report a failure themselves and return
 * null, so the caller need not report it again.
 */
#include "platform/content/content_context.h"

#include "platform/content/content.h"
#include "platform/content/content_errors.h"
#include "platform/content/record_store.h"
#include "platform/core/asset.h"

namespace ds {

ContentContext::ContentContext(std::string file) : file_(std::move(file)) {}

void ContentContext::Error(const std::string& message) { Report(Where(), FieldLabel(), message); }

void ContentContext::Report(const std::string& where, const std::string& label, const std::string& message) {
  ++errors_;
  std::string line = Content::Shown(file_);
  if (!where.empty()) line += ": " + where;
  if (!label.empty()) line += ": " + label;
  line += ": " + message;
  ContentErrors::Report(line);
}

std::string ContentContext::FieldLabel() const {
  std::string out(section_);
  if (field_) {
    if (!out.empty()) out += '.';
    out += *field_;
  }
  // Nested parts bring their own punctuation: "Menu", "items", "[2]" and ".name" give
  // "Menu.items[2].name". Slots from depth_ on are leftovers kept for reuse.
  for (size_t i = 0; i < depth_; ++i) out += nested_[i];
  return out;
}

void ContentContext::PushField(const std::string& name) {
  if (depth_ < nested_.size()) nested_[depth_].assign(name);
  else nested_.push_back(name);
  ++depth_;
}

void ContentContext::PopField() {
  if (depth_ > 0) --depth_;
}

std::shared_ptr<void> ContentContext::LoadAsset(std::type_index type, const std::string& path) {
  std::string error;
  std::shared_ptr<Asset> asset = Assets::Load(type, path, error);
  if (!asset) {
    if (error.empty()) error = "cannot load '" + path + "'";
    else if (error.find(path) == std::string::npos) error += " ('" + path + "')";
    Error(error);
  }
  return asset;
}

std::shared_ptr<void> ContentContext::LoadRecord(const std::string& reference, const TypeInfo* type) {
  const auto hash = reference.find('#');
  std::string file = hash == std::string::npos ? "" : reference.substr(0, hash);
  // "#id" names a record of the same record file.
  if (file.empty() && hash == 0 && file_.starts_with("records/")) file = file_;
  // In "records/items.json#gold" hash is 18 and the id starts at 19; with nothing after the "#"
  // the size is 19 too, and it is refused. Without a "#" file is empty, which is enough to refuse.
  if (file.empty() || hash + 1 >= reference.size()) {
    Error("expected a record reference 'records/FILE.json#id', got '" + reference + "'");
    return nullptr;
  }
  std::string error;
  RecordStore::Entry found = RecordStore::Get(file, reference.substr(hash + 1), error);
  if (!found.record) {
    Error(error);
    return nullptr;
  }
  std::shared_ptr<void> p = found.record;
  const TypeInfo* t = found.type;
  // Climbs from the record's own type to the wanted one. Each toBase step converts the pointer
  // too, as a base part may lie at another address. Running out of bases, or a null type, leaves t
  // null.
  while (t && t != type) {
    if (!t->base || !t->toBase) {
      t = nullptr;
      break;
    }
    p = t->toBase(p);
    t = t->base;
  }
  if (!t) {
    const std::string wanted = type && !type->name.empty() ? type->name : "record of an unregistered type";
    Error("'" + reference + "' is a " + found.type->name + ", not a " + wanted);
    return nullptr;
  }
  return p;
}

}  // namespace ds

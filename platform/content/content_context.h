#pragma once
// What reading any content file shares: the place of the value being read
// (built into a text only when an error happens), assets and records.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.h"

namespace ds {

class ContentContext : public ReadContext {
 public:
  explicit ContentContext(std::string file);  // content-relative, e.g. "scenes/Main.json"
  const std::string& file() const { return file_; }
  int errorCount() const { return errors_; }

  void Error(const std::string& message) override;
  std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) override;
  std::shared_ptr<void> LoadRecord(const std::string& reference, const TypeInfo* type) override;
  void PushField(const std::string& name) override;
  void PopField() override;

 protected:
  // Between the file and the field: an object path or a record id.
  virtual std::string Where() const = 0;
  // What is being read: a type name or "rect", and its top-level field.
  void Enter(std::string_view section, const std::string* field) {
    section_ = section;
    field_ = field;
    depth_ = 0;
  }
  void Leave() { Enter({}, nullptr); }
  std::string FieldLabel() const;  // "Image.color", "Menu.items[2].name"
  // One error line: "FILE: WHERE: LABEL: message", empty parts left out.
  void Report(const std::string& where, const std::string& label, const std::string& message);

 private:
  std::string file_;
  std::string_view section_;
  const std::string* field_ = nullptr;
  std::vector<std::string> nested_;  // reused: pushes allocate only the first time
  size_t depth_ = 0;
  int errors_ = 0;
};

}  // namespace ds

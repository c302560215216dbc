#pragma once
// Reads the fields of one record; errors name the record file and id.
#include "platform/content/content_context.h"

namespace ds {

class RecordReader : public ContentContext {
 public:
  RecordReader(std::string file, std::string id) : ContentContext(std::move(file)), id_(std::move(id)) {}
  void Read(void* record, const TypeInfo& type, const json& j);
  void DeferRef(RefBase* target, const std::string& path, const TypeInfo* type) override;
  using ContentContext::Report;

 protected:
  std::string Where() const override { return id_; }

 private:
  std::string id_;
};

}  // namespace ds

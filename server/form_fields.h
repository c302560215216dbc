#pragma once
// The named text fields of a posted form. A repeated name keeps its last
// value, as the school's PHP pages read them.
#include <map>
#include <string>
#include <string_view>

namespace dsserver {

class FormFields {
 public:
  static constexpr size_t kMaxFieldBytes = 4096;  // a name or a value, decoded

  enum class Status { Ok, FieldTooLong };
  // Decodes an application/x-www-form-urlencoded body ("+" is a space; a
  // broken %-escape stays as written). On FieldTooLong, *problem names it.
  static Status ParseUrlEncoded(std::string_view body, FormFields& out, std::string* problem);

  // Adds one field, checking its size (multipart bodies).
  Status Add(std::string name, std::string value, std::string* problem);
  const std::string* Find(std::string_view name) const;
  size_t size() const { return values_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace dsserver

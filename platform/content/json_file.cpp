#include "platform/content/json_file.h"

#include "platform/core/content_reader.h"

namespace ds {

JsonFileStatus ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  out = nullptr;
  std::string text;
  if (!ContentReader::ReadAll(path, text, error)) return JsonFileStatus::Missing;
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions*/ true, /*ignore_comments*/ true);
  } catch (const nlohmann::json::exception& e) {
    // A syntax fault or a number too large (out_of_range.406): what() is
    // "[json.exception.parse_error.101] parse error at line 3, ..."
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error = "not valid JSON: " + what;
    out = nullptr;
    return JsonFileStatus::Invalid;
  }
  return JsonFileStatus::Ok;
}

}  // namespace ds

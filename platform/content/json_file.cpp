/*
 * Reads a whole file into memory, then parses it with comments allowed, turning a failure into a
 * status and a text that callers can put after the file's name.
 */
#include "platform/content/json_file.h"

#include <cstdio>
#include <memory>

namespace ds {

JsonFileStatus ReadJsonFile(const std::string& fullPath, nlohmann::json& out, std::string& error) {
  out = nullptr;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(fullPath.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = "no such file";
    return JsonFileStatus::Missing;
  }
  std::string text;
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) text.append(buf, n);
  // fread returns 0 both at the end and on a fault; without this check a half-read file would go
  // to the parser.
  if (std::ferror(f.get())) {
    error = "cannot be read";
    return JsonFileStatus::Missing;
  }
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

#pragma once
// Reading content files (through the content reader): JSON with comments.
#include <string>

#include <nlohmann/json.hpp>

namespace ds {

enum class JsonFileStatus { Ok, Missing, Invalid };

// Reads and parses the content file `path`. On failure `error` says why
// ("not valid JSON: line 3, column 7: ...") and `out` is left null.
JsonFileStatus ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace ds

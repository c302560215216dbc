#pragma once
// Reading content files: JSON with comments.
#include <string>

#include <nlohmann/json.hpp>

namespace ds {

enum class JsonFileStatus { Ok, Missing, Invalid };

// Reads and parses `fullPath`. On failure `error` says why ("not valid JSON:
// line 3, column 7: ...") and `out` is left null.
JsonFileStatus ReadJsonFile(const std::string& fullPath, nlohmann::json& out, std::string& error);

}  // namespace ds

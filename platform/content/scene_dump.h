#pragma once
// The live scene tree as JSON, for the playscript `dump FILE.json` command:
// names, active flags, placement, every component's registered field values.
#include <string>

#include <nlohmann/json.hpp>

namespace ds {

class Object;

class SceneDump {
 public:
  // {"scene": NAME, "roots": [...]}, kept-alive roots marked "kept": true.
  static nlohmann::json Tree();
  static nlohmann::json ObjectTree(const Object& o);
  static bool Write(const std::string& file, std::string& error);
};

}  // namespace ds

#pragma once
// `dailysteps-server COMMAND --name value ...`
#include <map>
#include <optional>
#include <set>
#include <string>

namespace dsserver {

class CommandLine {
 public:
  // Null with *error set for an unknown or valueless option.
  static std::optional<CommandLine> Parse(int argc, char** argv, const std::set<std::string>& known,
                                          std::string* error);
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  // A port 0..65535, or -1 when the value is not one.
  int Port(const std::string& name, int fallback) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace dsserver

/*
 * Collects `--name value` pairs into a map and reads them back as text or as a port. Parse starts
 * at argv[0], so the caller must already have stepped past the program name and the command.
 */
#include "server/command_line.h"

#include <charconv>

namespace dsserver {

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, const std::set<std::string>& known,
                                              std::string* error) {
  CommandLine cl;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || !known.count(arg.substr(2))) {
      *error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      *error = "option '" + arg + "' needs a value";
      return std::nullopt;
    }
    // The next argument is the value even if it begins with "--", and a repeated option replaces
    // the earlier value.
    cl.values_[arg.substr(2)] = argv[++i];
  }
  return cl;
}

std::string CommandLine::Get(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

int CommandLine::Port(const std::string& name, int fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  int port = -1;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
  // "80x" stops before the end, "70000" is out of range and an empty value has no digits: each
  // gives -1.
  if (ec != std::errc() || p != v.data() + v.size() || port < 0 || port > 65535) return -1;
  return port;
}

}  // namespace dsserver

#pragma once
// Playscripts: one command a line, "#" comments. Parsing only; running is
// the Runner's job.
#include <string>
#include <vector>

namespace ds {

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;  // quoted arguments arrive unquoted
  std::string rest;               // everything after the command name, trimmed
  // Text from argument `index` to the end of the line (unquoted when it was
  // one quoted argument), for commands whose last argument is free text.
  std::string TextFrom(size_t index) const;
};

struct Playscript {
  std::string file;
  std::vector<ScriptCommand> commands;
  // Parses `text`; a bad line (an open quote) goes into `errors`.
  static Playscript Parse(const std::string& file, const std::string& text, std::vector<std::string>& errors);
};

}  // namespace ds

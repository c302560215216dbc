#pragma once
// The playscript commands as a table: each command names its arguments and
// has its own parser, which reads and range-checks them before anything
// runs and hands back what the line does.
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/backend/headless/playscript.h"

namespace ds {

class Runner;

// What a checked line does; false when it failed (the failure is reported).
using ScriptAction = std::function<bool(Runner&, const ScriptCommand&)>;

struct RunnerCommand {
  static constexpr size_t kRestOfLine = std::numeric_limits<size_t>::max();
  std::string_view name;
  std::string_view usage;  // "SECONDS", "FROM TO [STEPS]"
  size_t minArgs = 0;
  size_t maxArgs = 0;  // kRestOfLine: the last argument is free text
  // Reads the arguments; on a fault returns no action and sets `error`.
  ScriptAction (*parse)(const ScriptCommand& c, std::string& error) = nullptr;
};

const RunnerCommand* FindRunnerCommand(std::string_view name);
// The command's arity check, then its own parser.
ScriptAction ParseScriptCommand(const ScriptCommand& c, std::string& error);

}  // namespace ds

#pragma once

#include <string>
#include <vector>

namespace tools {

// Runs argv[0] (looked up on PATH) with the arguments, no shell involved, its
// output and errors going to logPath. Returns the exit code, or -1 when it
// could not start or died of a signal.
int RunProcess(const std::vector<std::string>& argv, const std::string& logPath);

}  // namespace tools

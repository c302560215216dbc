#pragma once
// What a playscript expects a school server to have stored. The app cannot
// see the server's store, so `expect-record` and `expect-records` only have
// their arguments checked while the script runs; a wrapper asks the server
// for its record lines after the app has exited and checks them here.
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/backend/headless/playscript.h"

namespace ds {

// A record pattern: an ECMAScript regular expression matched against a
// whole stored line. False with `error` when it does not compile.
bool ParseRecordPattern(const std::string& text, std::regex& out, std::string& error);

// Every `expect-record` must match a stored line of its own (no two share
// one), and `expect-records N` wants exactly N lines. Prints each failure as
// "FILE:LINE: COMMAND ARGS: what", then the stored lines; 0 when all held,
// else 1.
int CheckStoredRecords(const Playscript& script, const std::vector<std::string>& stored, std::ostream& out);

}  // namespace ds

#pragma once
// `dailysteps --pack-content FILE`: the content folder as one archive
// (platform/core/content_archive.h), for where only a stream reaches.
#include <ostream>
#include <string>

namespace app {

// Every file under `dir`, sorted by name, into `file` (replaced whole, so a
// failed pack leaves an older archive as it was). Prints one line; returns
// the exit code (0 packed, 1 not).
int PackContent(const std::string& dir, const std::string& file, std::ostream& out);

}  // namespace app

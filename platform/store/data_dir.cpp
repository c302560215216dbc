/*
 * Keeps one folder path for the process, chosen by Set or worked out from the environment on the
 * first Get and then reused.
 */
#include "platform/store/data_dir.h"

#include <cstdlib>

#include "platform/store/atomic_file.h"

namespace ds {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
}  // namespace

void DataDir::Set(const std::string& dir) { Dir() = dir.empty() ? "." : dir; }

const std::string& DataDir::Get() {
  std::string& d = Dir();
  // Empty means not chosen yet; Set turns an empty argument into ".", so its choice is not
  // overridden here.
  if (d.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) d = std::string(xdg) + "/dailysteps";
    else if (home && *home) d = std::string(home) + "/.local/share/dailysteps";
    else d = "dailysteps-data";
  }
  return d;
}

bool DataDir::Prepare(std::string& why) { return AtomicFile::MakeFolder(Get(), why); }

}  // namespace ds

/*
 * Builds the whole archive in memory and only then hands it to the atomic replace, so a folder
 * that cannot be packed ends with exit code 1 before that write is tried.
 */
#include "app/content_pack.h"

#include "platform/content/content_pack.h"
#include "platform/store/atomic_file.h"

namespace app {

int PackContent(const std::string& dir, const std::string& file, std::ostream& out) {
  ds::PackedFolder packed;
  std::string why;
  if (!ds::PackFolder(dir, file, packed, why)) {
    out << "dailysteps: " << why << "\n";
    return 1;
  }
  if (!ds::AtomicFile::Replace(file, packed.archive, why)) {
    out << "dailysteps: cannot write " << file << ": " << why << "\n";
    return 1;
  }
  out << "packed " << packed.files << " files (" << packed.bytes << " bytes) of " << dir << " into " << file << "\n";
  return 0;
}

}  // namespace app

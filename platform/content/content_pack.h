#pragma once
// A content folder as one archive (platform/core/content_archive.h): what
// `dailysteps --pack-content FILE` writes.
#include <cstdint>
#include <string>

namespace ds {

struct PackedFolder {
  std::string archive;  // the archive's bytes
  size_t files = 0;
  uint64_t bytes = 0;  // of the files packed
};

// Every regular file under `dir`, sorted by name, except the file `skip`
// (an older archive kept inside the folder). False with the file at fault.
bool PackFolder(const std::string& dir, const std::string& skip, PackedFolder& out, std::string& error);

}  // namespace ds

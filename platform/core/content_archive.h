#pragma once
// The packed content archive: one file holding the whole content folder,
// read by seeking (an entry is a window of the file), so it can sit where
// only a stream reaches, such as an app package's assets.
//
// Layout, little-endian: "DSPACK1\n", u32 entry count, u32 directory bytes;
// the directory (per entry: u16 name length, the name, u64 offset, u64 size);
// then the files' bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace ds {

class ContentStream;

struct ArchiveEntry {
  std::string name;  // a content path, "scenes/Main.json"
  uint64_t offset = 0, size = 0;
};

// Reads and checks the whole directory: the mark, every offset and size in
// bounds, every name a safe content path, no name twice. False with the
// fault named ("entry 3 ('scenes/a.json') runs past the end ...").
bool ReadArchiveDirectory(ContentStream& archive, std::vector<ArchiveEntry>& out, std::string& error);

struct ArchiveFile {
  std::string name;  // a content path
  std::string bytes;
};
// The archive's bytes for these files, in the order given. False with the
// name of a file whose name is not a safe content path or comes twice.
bool BuildArchive(const std::vector<ArchiveFile>& files, std::string& out, std::string& error);

}  // namespace ds

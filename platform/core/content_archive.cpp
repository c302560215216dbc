/*
 * Checks an archive's directory and turns it into a list of entries, and packs files into the same
 * layout. Reading goes from the fixed head to the directory, tests the numbers before they are
 * used to allocate or index, and stops at the first fault. Building goes over the files once to
 * check and measure and again to write, since a file's offset depends on the size of the whole
 * directory. Both directions apply ContentReader::ValidPath to the names.
 */
#include "platform/core/content_archive.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "platform/core/content_reader.h"
#include "platform/core/content_stream.h"

namespace ds {
namespace {

constexpr char kMark[8] = {'D', 'S', 'P', 'A', 'C', 'K', '1', '\n'};
// 8 bytes of mark, 4 of entry count and 4 of directory size.
constexpr size_t kHead = 16;
constexpr size_t kMinEntry = 2 + 8 + 8;  // a name of at least one byte follows the length

// Starts from the highest byte, so the machine's own byte order does not matter: the bytes 02 01
// give 1, then 1 << 8 | 2 = 258.
uint64_t Le(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

std::string Entry(size_t i, const std::string& name) {
  return "entry " + std::to_string(i) + (name.empty() ? "" : " ('" + name + "')");
}

}  // namespace

bool ReadArchiveDirectory(ContentStream& archive, std::vector<ArchiveEntry>& out, std::string& error) {
  out.clear();
  const uint64_t total = static_cast<uint64_t>(archive.Size());
  unsigned char head[kHead];
  archive.Seek(0, SEEK_SET);
  const size_t got = archive.Read(head, kHead);
  if (got < sizeof kMark || std::memcmp(head, kMark, sizeof kMark) != 0) {
    error = "not a content archive (no archive mark at the start)";
    return false;
  }
  if (got < kHead) {
    error = "damaged: too short for its head";
    return false;
  }
  const uint64_t count = Le(head + 8, 4), dirBytes = Le(head + 12, 4);
  // A full head was read, so total is at least 16 and the subtraction cannot wrap. The test comes
  // before the buffer is allocated, which keeps a wrong size from asking for more memory than the
  // archive has bytes.
  if (dirBytes > total - kHead) {
    error = "damaged: the directory (" + std::to_string(dirBytes) + " bytes) runs past the end of the archive (" +
            std::to_string(total) + " bytes)";
    return false;
  }
  // Both numbers come from 32-bit fields, so the product fits in 64 bits. Three entries, for
  // example, need at least 54 bytes.
  if (count * kMinEntry > dirBytes) {
    error = "damaged: " + std::to_string(count) + " entries cannot fit a directory of " + std::to_string(dirBytes) +
            " bytes";
    return false;
  }
  std::string dir(static_cast<size_t>(dirBytes), '\0');
  if (archive.Read(dir.data(), dir.size()) != dir.size()) {
    error = "damaged: the directory cannot be read";
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(dir.data());
  const uint64_t dataStart = kHead + dirBytes;
  size_t at = 0;
  std::set<std::string> seen;
  for (size_t i = 0; i < count; ++i) {
    // `at` never passes dir.size(), so the differences do not wrap. With 30 bytes left and a name
    // of 12, 28 is not less than 12 + 16 and the entry just fits.
    if (dir.size() - at < 2 || dir.size() - at - 2 < Le(p + at, 2) + 16) {
      error = "damaged: " + Entry(i, "") + " runs past the end of the directory";
      return false;
    }
    ArchiveEntry e;
    const size_t nameLen = static_cast<size_t>(Le(p + at, 2));
    e.name.assign(dir, at + 2, nameLen);
    at += 2 + nameLen;
    e.offset = Le(p + at, 8);
    e.size = Le(p + at + 8, 8);
    at += 16;
    std::string why;
    if (!ContentReader::ValidPath(e.name, &why)) {
      // The name is left out of this message, as it may hold bytes that do not belong in a path.
      error = "damaged: " + Entry(i, "") + " has a name that is not a content path (" + why + ")";
      return false;
    }
    if (!seen.insert(e.name).second) {
      error = "damaged: " + Entry(i, e.name) + " has the name of an earlier entry";
      return false;
    }
    // Compared by subtraction because offset + size could wrap around and look small. An empty
    // file at the very end (offset == total) passes.
    if (e.offset < dataStart || e.offset > total || e.size > total - e.offset) {
      error = "damaged: " + Entry(i, e.name) + " lies outside the archive's data (offset " + std::to_string(e.offset) +
              ", " + std::to_string(e.size) + " bytes, data from " + std::to_string(dataStart) + " to " +
              std::to_string(total) + ")";
      return false;
    }
    out.push_back(std::move(e));
  }
  if (at != dir.size()) {
    error = "damaged: " + std::to_string(dir.size() - at) + " bytes left over after the last directory entry";
    return false;
  }
  return true;
}

bool BuildArchive(const std::vector<ArchiveFile>& files, std::string& out, std::string& error) {
  std::string dir;
  std::set<std::string> seen;
  uint64_t dirBytes = 0;
  // `out` is not touched until this pass has accepted all the files, so a failure leaves it as it
  // was.
  for (const auto& f : files) {
    std::string why;
    if (!ContentReader::ValidPath(f.name, &why)) {
      error = "'" + f.name + "' is not a content path (" + why + ")";
      return false;
    }
    // The directory stores a name's length in two bytes, hence the limit.
    if (f.name.size() > 0xffff || !seen.insert(f.name).second) {
      error = "'" + f.name + "' " + (f.name.size() > 0xffff ? "is too long a name" : "comes twice");
      return false;
    }
    dirBytes += 2 + f.name.size() + 16;
  }
  if (files.size() > 0xffffffffu || dirBytes > 0xffffffffu) {
    error = "too many files for one archive";
    return false;
  }
  // For a.txt (10 bytes) and b.txt the directory takes 2 * (2 + 5 + 16) = 46 bytes, so a.txt
  // starts at 62 and b.txt at 72.
  uint64_t offset = kHead + dirBytes;
  for (const auto& f : files) {
    PutLe(dir, f.name.size(), 2);
    dir += f.name;
    PutLe(dir, offset, 8);
    PutLe(dir, f.bytes.size(), 8);
    offset += f.bytes.size();
  }
  out.assign(kMark, sizeof kMark);
  PutLe(out, files.size(), 4);
  PutLe(out, dirBytes, 4);
  out.reserve(static_cast<size_t>(offset));
  out += dir;
  // Must follow the order in which the offsets were given out.
  for (const auto& f : files) out += f.bytes;
  return true;
}

}  // namespace ds

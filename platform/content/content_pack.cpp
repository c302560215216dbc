/*
 * Packs a folder by listing its regular files, sorting them by name, reading each into memory and
 * passing them all to BuildArchive. The first failure ends the work with false and a reason.
 */
#include "platform/content/content_pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/content_archive.h"

namespace ds {

bool PackFolder(const std::string& dir, const std::string& skip, PackedFolder& out, std::string& error) {
  namespace fs = std::filesystem;
  out = {};
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = dir + " is not a content folder";
    return false;
  }
  std::vector<ArchiveFile> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code fileEc;
    // equivalent() compares the files themselves, so `skip` may be spelled differently from the
    // path found here. Its own error code keeps a fault on one file from ending the listing.
    if (!it->is_regular_file(fileEc) || (!skip.empty() && fs::equivalent(it->path(), skip, fileEc))) continue;
    files.push_back({fs::relative(it->path(), dir, fileEc).generic_string(), {}});
  }
  if (ec) {
    error = "cannot list " + dir + ": " + ec.message();
    return false;
  }
  // Directory order is unspecified; sorting gives the same folder the same order each time.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (auto& f : files) {
    std::ifstream in(dir + "/" + f.name, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
      error = "cannot read " + dir + "/" + f.name;
      return false;
    }
    out.bytes += f.bytes.size();
  }
  out.files = files.size();
  if (!BuildArchive(files, out.archive, error)) {
    error = "cannot pack " + dir + ": " + error;
    return false;
  }
  return true;
}

}  // namespace ds

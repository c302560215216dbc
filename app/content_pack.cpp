#include "app/content_pack.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/content_archive.h"
#include "platform/store/atomic_file.h"

namespace app {

int PackContent(const std::string& dir, const std::string& file, std::ostream& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out << "dailysteps: " << dir << " is not a content folder\n";
    return 2;
  }
  std::vector<ds::ArchiveFile> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (fs::equivalent(it->path(), file, ec)) continue;  // an older archive inside the folder
    ds::ArchiveFile f;
    f.name = fs::relative(it->path(), dir, ec).generic_string();
    files.push_back(std::move(f));
  }
  if (ec) {
    out << "dailysteps: cannot list " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  uint64_t bytes = 0;
  for (auto& f : files) {
    bool missing = false;
    std::string why;
    if (!ds::AtomicFile::Read(dir + "/" + f.name, f.bytes, missing, why)) {
      out << "dailysteps: cannot read " << dir << "/" << f.name << ": " << why << "\n";
      return 1;
    }
    bytes += f.bytes.size();
  }
  std::string archive, why;
  if (!ds::BuildArchive(files, archive, why)) {
    out << "dailysteps: cannot pack " << dir << ": " << why << "\n";
    return 1;
  }
  const size_t count = files.size();
  files.clear();  // the archive holds the bytes now
  if (!ds::AtomicFile::Replace(file, archive, why)) {
    out << "dailysteps: cannot write " << file << ": " << why << "\n";
    return 1;
  }
  out << "packed " << count << " files (" << bytes << " bytes) of " << dir << " into " << file << "\n";
  return 0;
}

}  // namespace app

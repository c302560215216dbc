/*
 * Resolves content paths against the location in use, a folder or a packed archive. Use probes the
 * location and sets the kind and, for an archive, the index of entries; Open, ReadAll and List
 * depend on that shared state. Open checks the path, then gives a file under the folder or a
 * window onto the archive. Opening goes through OpenFile and so through the installed opener,
 * which therefore has to be set before Use; List walks a folder with std::filesystem instead.
 */
#include "platform/core/content_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/core/content_archive.h"

namespace ds {
namespace {

// Unusable leaves the index empty, so Open finds no entry and fails with "no such file".
enum class Kind { Folder, Archive, Unusable };

struct ReaderState {
  ContentReader::FileOpener opener;
  std::string location = "content";
  Kind kind = Kind::Folder;
  std::map<std::string, ArchiveEntry> entries;
  // The size when the directory was checked; Open compares the file against it.
  int64_t archiveSize = 0;
};
ReaderState& R() {
  static ReaderState r;
  return r;
}

std::string Join(const std::string& location, const std::string& path) {
  // An empty location adds no slash, which would turn "scenes/a.json" into an absolute path.
  return location.empty() ? path : location + "/" + path;
}

}  // namespace

void ContentReader::SetFileOpener(FileOpener opener) { R().opener = std::move(opener); }

std::unique_ptr<ContentStream> ContentReader::OpenFile(const std::string& file, std::string& error) {
  return R().opener ? R().opener(file, error) : OpenPlainFile(file, error);
}

bool ContentReader::Use(const std::string& location, std::string& error) {
  ReaderState& r = R();
  // Trailing slashes go, so "content/" becomes "content", but a lone "/" stays.
  r.location = location;
  while (r.location.size() > 1 && r.location.back() == '/') r.location.pop_back();
  // The old content is forgotten before the probe, so a failure cannot leave entries of an earlier
  // archive behind.
  r.kind = Kind::Folder;
  r.entries.clear();
  r.archiveSize = 0;
  if (r.location.empty()) return true;
  std::string why;
  auto file = OpenFile(r.location, why);
  if (!file) return true;  // a folder, or nothing there (its files are then missing)
  char mark[8];
  const size_t got = file->Read(mark, sizeof mark);
  if (got == 0) return true;  // a folder read as a file reads nothing
  std::vector<ArchiveEntry> entries;
  // The directory reader seeks to the start itself, so the bytes already read do no harm. They
  // serve only to choose the wording of the error.
  if (!ReadArchiveDirectory(*file, entries, why)) {
    r.kind = Kind::Unusable;
    error = r.location + ": " + (got == sizeof mark && std::memcmp(mark, "DSPACK1\n", 8) == 0
                                     ? "the content archive is " + why
                                     : std::string("neither a content folder nor a content archive"));
    return false;
  }
  r.kind = Kind::Archive;
  r.archiveSize = file->Size();
  // The pair copies its key from e.name before it moves `e` into the value.
  for (auto& e : entries) r.entries.emplace(e.name, std::move(e));
  return true;
}

const std::string& ContentReader::Location() { return R().location; }
bool ContentReader::IsArchive() { return R().kind == Kind::Archive; }

bool ContentReader::ValidPath(const std::string& path, std::string* why) {
  auto no = [why](const char* what) {
    if (why) *why = what;
    return false;
  };
  if (path.empty()) return no("an empty path");
  if (path.front() == '/') return no("an absolute path");
  if (path.find('\\') != std::string::npos) return no("a '\\' in it");
  if (path.find('\0') != std::string::npos) return no("a NUL byte in it");
  // Takes one part per round. "scenes/" gives "scenes" and then an empty part, so a trailing slash
  // is refused.
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    const std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
    if (part.empty()) return no("an empty part");
    if (part == "." || part == "..") return no("a '.' or '..' part");
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string ContentReader::Shown(const std::string& path) { return Join(R().location, path); }

std::unique_ptr<ContentStream> ContentReader::Open(const std::string& path, std::string& error) {
  std::string why;
  // Checked before the path is joined to the location, so a ".." never reaches the opener.
  if (!ValidPath(path, &why)) {
    error = "not a content path (" + why + ")";
    return nullptr;
  }
  ReaderState& r = R();
  if (r.kind == Kind::Folder) return OpenFile(Join(r.location, path), error);
  auto it = r.entries.find(path);
  if (it == r.entries.end()) {
    error = "no such file";
    return nullptr;
  }
  // A new stream per call gives each caller its own position in the archive.
  auto whole = OpenFile(r.location, error);
  if (!whole) return nullptr;
  // The entries were bounds-checked against the size seen by Use, so a different size makes their
  // offsets meaningless.
  if (whole->Size() != r.archiveSize) {
    error = "the content archive " + r.location + " has changed since it was opened";
    return nullptr;
  }
  return OpenSlice(std::move(whole), static_cast<int64_t>(it->second.offset), static_cast<int64_t>(it->second.size));
}

bool ContentReader::ReadAll(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  auto s = Open(path, error);
  if (!s) return false;
  out.resize(static_cast<size_t>(s->Size()));
  // A short read drops what did arrive, so callers get the whole file or nothing. An empty file
  // succeeds, as 0 == 0.
  if (s->Read(out.data(), out.size()) != out.size()) {
    out.clear();
    error = "cannot be read";
    return false;
  }
  return true;
}

std::vector<std::string> ContentReader::List(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  const ReaderState& r = R();
  // The slash keeps "scenes" from matching "scenes2/a.json".
  const std::string prefix = folder.empty() ? std::string() : folder + "/";  // "": the whole content
  auto fits = [&](const std::string& name) {
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (r.kind == Kind::Archive) {
    for (const auto& [name, e] : r.entries)
      if (name.compare(0, prefix.size(), prefix) == 0 && fits(name)) out.push_back(name);
  } else if (r.kind == Kind::Folder) {
    namespace fs = std::filesystem;
    const fs::path root = r.location.empty() ? fs::path(".") : fs::path(r.location);
    // With an error_code the filesystem calls report a fault here instead of throwing, and a fault
    // in stepping ends the walk.
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Relative to the content root, not to `folder`, and with '/' on any platform, so the result
      // has the form Open takes.
      const std::string name = fs::relative(it->path(), root, ec).generic_string();
      if (fits(name)) out.push_back(name);
    }
  }
  // A directory walk has no defined order; sorting gives the same list each time.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ds

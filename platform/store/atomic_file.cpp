/*
 * Reads whole files and writes them so that a reader sees either no new file or a complete one.
 * Replace and Create share WriteBeside, which fills and syncs a temporary file in the target's
 * folder; they differ in the last step, a rename that overwrites or a link that refuses to. Both
 * then sync the folder, so the new name survives a crash too. Failures come back as text in `why`,
 * taken from errno.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace ds {
namespace {

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& text) {
  // write may take only part of the text, so `done` marks where the next call goes on.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool AtomicFile::Read(const std::string& path, std::string& text, bool& missing, std::string& why) {
  missing = false;
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT counts as missing. A refused permission, for example, leaves `missing` false, so
    // the caller does not take it for a first run.
    missing = errno == ENOENT;
    why = Errno();
    return false;
  }
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Errno();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool AtomicFile::MakeFolder(const std::string& dir, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  const std::filesystem::path p(dir);
  // Parents come first: for a/b/c with only a present, the calls make a/b and then a/b/c. The root
  // is its own parent, which is where the comparison with `p` ends the recursion.
  if (p.has_parent_path() && p.parent_path() != p && !MakeFolder(p.parent_path().string(), why)) return false;
  // EEXIST with a folder there means someone else made it after the check above, which is as good.
  if (::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && std::filesystem::is_directory(dir, ec))) return true;
  why = "cannot create the folder " + dir + ": " + Errno();
  return false;
}

namespace {

// The text in a new private file beside `path`, on disk; its name in `tmp`.
bool WriteBeside(const std::string& path, const std::string& text, std::string& dir, std::string& tmp,
                 std::string& why) {
  const std::filesystem::path target(path);
  dir = target.has_parent_path() ? target.parent_path().string() : ".";
  if (!AtomicFile::MakeFolder(dir, why)) return false;
  // The same folder means the same file system, which rename and link need. For data/x.json the
  // template is data/.x.json.XXXXXX, and mkstemp fills in the last six characters.
  std::string name = dir + "/." + target.filename().string() + ".XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());  // mode 0600: pupils' records
  if (fd < 0) {
    why = "cannot create a file in " + dir + ": " + Errno();
    return false;
  }
  tmp = buf.data();
  bool ok = WriteAll(fd, text);
  if (!ok) why = Errno();
  // The bytes must be on disk before the file gets its real name, or a crash could leave that name
  // on an empty or partial file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = Errno();
  }
  // close comes first in the condition so that it runs even after a failed write; the earlier
  // error then stays in `why`.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = Errno();
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// Failures are ignored: the file is already in place under its new name by then.
void SyncFolder(const std::string& dir) {
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

bool AtomicFile::Replace(const std::string& path, const std::string& text, std::string& why) {
  std::string dir, tmp;
  if (!WriteBeside(path, text, dir, tmp, why)) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    why = Errno();
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(dir);
  return true;
}

bool AtomicFile::Create(const std::string& path, const std::string& text, bool& exists, std::string& why) {
  exists = false;
  std::string dir, tmp;
  if (!WriteBeside(path, text, dir, tmp, why)) return false;
  // A link, unlike a rename, fails rather than replace what is there.
  const bool linked = ::link(tmp.c_str(), path.c_str()) == 0;
  if (!linked) {
    // errno must be read before the unlink below, which can change it.
    exists = errno == EEXIST;
    why = exists ? "the file is there already" : Errno();
  }
  ::unlink(tmp.c_str());
  if (linked) SyncFolder(dir);
  return linked;
}

std::string AtomicFile::SetAside(const std::string& path, std::string& why) {
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    // A name that cannot be checked counts as taken, because the rename below would overwrite a
    // file there.
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(path, aside, ec);
    if (!ec) return aside;
    why = ec.message();
    return "";
  }
  why = "no free name";
  return "";
}

}  // namespace ds

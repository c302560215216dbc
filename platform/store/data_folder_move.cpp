/*
 * Moves a folder's files into another in two passes: every file is first copied and read back, and
 * only then are the copied ones removed from the old folder. Place picks the name each file gets,
 * using PutAt for one exact name and PutBeside for numbered ones. Neither overwrites a file that
 * is there, and a file with equal text counts as already placed, so an interrupted run can simply
 * be repeated. Run gathers the counts and the failures in a Report.
 */
#include "platform/store/data_folder_move.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/atomic_file.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, not characters: /a/bc is not within /a/b, while /a/b/c is. A
// path is within itself.
bool Within(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

bool SameText(const std::string& path, const std::string& text) {
  std::string there, why;
  bool missing = false;
  return AtomicFile::Read(path, there, missing, why) && there == text;
}

// Fresh took its own name, Damaged and Earlier a numbered one beside it; Failed means the old file
// must stay.
enum class Placed { Fresh, Damaged, Earlier, Failed };
enum class Put { Done, Taken, Failed };

// Writes `text` to `at` unless a file is there; one that holds the same text
// (left by a move that was cut short) counts as done.
Put PutAt(const std::string& at, const std::string& text, std::string& why) {
  bool exists = false;
  if (AtomicFile::Create(at, text, exists, why)) {
    if (SameText(at, text)) return Put::Done;
    why = "it did not read back as written";
    return Put::Failed;
  }
  if (!exists) return Put::Failed;
  return SameText(at, text) ? Put::Done : Put::Taken;
}

// TARGET.KIND-N for the first N that is free or holds the same text.
bool PutBeside(const std::string& target, const std::string& kind, const std::string& text, std::string& why) {
  // Equal text ends the search as well, so a repeated run finds its own NAME.earlier-1 again
  // instead of adding NAME.earlier-2.
  for (int n = 1; n < 1000; ++n) {
    switch (PutAt(target + "." + kind + "-" + std::to_string(n), text, why)) {
      case Put::Done: return true;
      case Put::Failed: return false;
      case Put::Taken: break;
    }
  }
  why = "no free name beside " + target;
  return false;
}

Placed Place(const fs::path& source, const fs::path& target, std::string& why) {
  std::string text;
  bool missing = false;
  if (!AtomicFile::Read(source.string(), text, missing, why)) return Placed::Failed;
  const std::string t = target.string();
  // JSON that does not parse never takes the real name, even when that is free, so it cannot pass
  // for the current file.
  if (target.extension() == ".json" && !nlohmann::json::accept(text))
    return PutBeside(t, "damaged", text, why) ? Placed::Damaged : Placed::Failed;
  switch (PutAt(t, text, why)) {
    case Put::Done: return Placed::Fresh;
    case Put::Failed: return Placed::Failed;
    case Put::Taken: break;
  }
  // Reached when a different file holds the name. With another settings.json there, the old one
  // becomes settings.json.earlier-1, or -2 if that too holds other text.
  return PutBeside(t, "earlier", text, why) ? Placed::Earlier : Placed::Failed;
}

// Resolves links and dots so that two spellings of one folder compare equal; the folder need not
// exist yet. After a trailing slash the last component is empty, so /x/data/ is cut to /x/data.
fs::path Canonical(const std::string& dir, std::error_code& ec) {
  fs::path p = fs::weakly_canonical(dir, ec).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

}  // namespace

DataFolderMove::Report DataFolderMove::Run(const std::string& from, const std::string& to,
                                           const std::function<void(const std::string&)>& placed) {
  Report r;
  r.from = from;
  r.to = to;
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return r;
  const fs::path a = Canonical(from, ec), b = Canonical(to, ec);
  if (ec || a == b) return r;
  // With one folder inside the other, the walk over the old one could meet the new one's files, or
  // the new names could land among the old.
  if (Within(a, b) || Within(b, a)) {
    r.left.push_back("the folders lie one inside the other, so nothing was moved");
    return r;
  }
  // The list is complete before anything is written or removed, so the walk does not see its own
  // changes.
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(a, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    const fs::path rel = it->path().lexically_relative(a);
    // The note is skipped only at the top of the folder, since `rel` is the path from there. Links
    // are not followed: they are reported as not plain files.
    if (fs::is_directory(st) || rel == kNoteName) continue;
    if (fs::is_regular_file(st)) files.push_back(rel);
    else r.left.push_back(rel.string() + ": not a plain file");
  }
  if (ec) r.left.push_back("the folder could not be read through (" + ec.message() + ")");
  if (files.empty()) return r;

  std::vector<fs::path> done;
  for (const auto& rel : files) {
    std::string why;
    switch (Place(a / rel, b / rel, why)) {
      // `continue` leaves the file out of `done`, and that keeps its old copy from being removed
      // below.
      case Placed::Failed: r.left.push_back(rel.string() + ": " + why); continue;
      case Placed::Damaged: ++r.damaged; break;
      case Placed::Earlier: ++r.earlier; break;
      case Placed::Fresh: break;
    }
    ++r.moved;
    done.push_back(rel);
    if (placed) placed((b / rel).string());
  }
  // Starts only after every file has been tried, and touches only those that were placed.
  for (const auto& rel : done)
    if (!fs::remove(a / rel, ec)) r.left.push_back(rel.string() + ": moved, but the old copy stays (" + ec.message() + ")");
  // Folders emptied by the move go, deepest first; the old folder stays for the note.
  std::vector<fs::path> dirs;
  for (auto it = fs::recursive_directory_iterator(a, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) dirs.push_back(it->path());
  // The walk lists a folder before what is inside it, so going backwards empties children before
  // their parents are checked.
  for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
    if (fs::is_empty(*it, ec)) fs::remove(*it, ec);
  std::string why;
  // Written only when this run moved something; a later run that finds just the note returns early
  // with an empty report.
  if (!done.empty() &&
      !AtomicFile::Replace((a / kNoteName).string(),
                           "DailySteps keeps its data in " + b.string() + " now; what was here was moved there.\n", why))
    r.left.push_back(std::string(kNoteName) + ": " + why);
  return r;
}

void DataFolderMove::Report::Log() const {
  if (Nothing()) return;
  std::string line = "DataDir: moved " + std::to_string(moved) + " file(s) from " + from + " to " + to;
  if (damaged) line += ", " + std::to_string(damaged) + " damaged (kept as NAME.damaged-N)";
  if (earlier) line += ", " + std::to_string(earlier) + " beside a different file there (kept as NAME.earlier-N)";
  Debug::Log(line);
  for (const auto& l : left) Debug::Log("DataDir: stays in " + from + ": " + l);
}

}  // namespace ds

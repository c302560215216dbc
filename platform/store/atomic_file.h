#pragma once
// Whole-file reads and crash-safe replaces for what the app keeps in the
// data folder: a replace writes a temporary file beside the target, puts it
// on disk, renames it over the target and puts the folder entry on disk, so
// a crash leaves the old file or the new one, never a mix.
#include <string>

namespace ds {

class AtomicFile {
 public:
  // False with `why` on failure; `missing` tells a first run from damage.
  static bool Read(const std::string& path, std::string& text, bool& missing, std::string& why);
  // Creates the folder when needed (private, as MakeFolder). On failure the
  // target is untouched.
  static bool Replace(const std::string& path, const std::string& text, std::string& why);
  // The same, for a file that must not be there yet: false with `exists`
  // when it is (the file there is left as it is).
  static bool Create(const std::string& path, const std::string& text, bool& exists, std::string& why);
  // Creates `dir` and its missing parents with mode 0700 (what the app
  // keeps is pupils' data); folders that exist are left as they are.
  static bool MakeFolder(const std::string& dir, std::string& why);
  // Renames a damaged file to the first free `path.damaged-N`, so a person can
  // still look at it once the app has written a good one in its place. The
  // new name, or empty with `why`.
  static std::string SetAside(const std::string& path, std::string& why);
};

}  // namespace ds

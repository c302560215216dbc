#pragma once
// Brings every file an earlier build kept in one data folder into another.
// Nothing is lost on the way: each file is written privately into the new
// folder and put on disk, read back, and only when every file is in place
// are the old ones removed. A file already in the new folder is never
// replaced (the new folder's data wins; a different old one arrives as
// NAME.earlier-N), and a JSON file that does not parse arrives as
// NAME.damaged-N. A crash anywhere leaves each file in the old folder, the
// new one or both, and the next run finishes the move. The old folder keeps
// a note of where its data went, and holding only that, it gives no report.
#include <functional>
#include <string>
#include <vector>

namespace ds {

class DataFolderMove {
 public:
  static constexpr const char* kNoteName = "MOVED.txt";

  struct Report {
    std::string from, to;
    int moved = 0;    // files now in `to` that were in `from`
    int damaged = 0;  // of them, JSON kept as NAME.damaged-N
    int earlier = 0;  // of them, kept as NAME.earlier-N beside a different file
    std::vector<std::string> left;  // what stays in `from`, and why
    bool Nothing() const { return moved == 0 && left.empty(); }
    void Log() const;  // one line, and one per file left; none for nothing
  };

  // `placed` is called with each file's path in `to` once it is there and
  // read back, before anything in `from` is removed.
  static Report Run(const std::string& from, const std::string& to,
                    const std::function<void(const std::string&)>& placed = {});
};

}  // namespace ds

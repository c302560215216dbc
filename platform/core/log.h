#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

// Plain text lines to every sink: stderr (unless muted), an optional file, and
// an in-memory list that tests and playscripts read.
class Debug {
 public:
  using Sink = std::function<void(std::string_view)>;
  static void Log(std::string_view line);
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);
  // Appends to `path`, made mode 0600 when it is new.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view text);
  static void ClearLines();
};

}  // namespace ds

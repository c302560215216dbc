#pragma once
// The folder for what the app keeps between runs (settings). The app sets it
// from --data-dir at start-up, before anything reads settings; without that
// it is $XDG_DATA_HOME/dailysteps, else ~/.local/share/dailysteps.
#include <string>

namespace ds {

class DataDir {
 public:
  static void Set(const std::string& dir);
  static const std::string& Get();
  static std::string File(const std::string& name) { return Get() + "/" + name; }
  // Creates the folder (mode 0700, missing parents too) when it is missing;
  // one that is there keeps its mode. False with `why` when it cannot be made.
  static bool Prepare(std::string& why);
};

}  // namespace ds

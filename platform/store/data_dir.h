#pragma once
// The folder for what the app keeps between runs (settings, the outbox, the
// page cache). The app sets it from --data-dir at start-up, before anything
// reads settings; without that, UseDefault takes the platform's per-user
// folder from SDL (SDL_GetPrefPath, looked up at run time so a headless run
// with --data-dir maps no SDL) and brings over what an earlier build kept
// in the folder it used.
#include <string>

namespace ds {

class DataDir {
 public:
  static void Set(const std::string& dir);
  // The folder set, else the platform's (no files are moved by this).
  static const std::string& Get();
  static std::string File(const std::string& name) { return Get() + "/" + name; }
  // Creates the folder (mode 0700, missing parents too) when it is missing;
  // one that is there keeps its mode. False with `why` when it cannot be made.
  static bool Prepare(std::string& why);

  // The platform's folder and moving an earlier build's folder into it
  // (DataFolderMove), with log lines for what came over or could not.
  static void UseDefault();
  // SDL's per-user folder for the app (no trailing '/'); "" without SDL.
  static std::string PlatformFolder();
  // Where builds before SDL's folder kept their data: $XDG_DATA_HOME/dailysteps,
  // else ~/.local/share/dailysteps, else ./dailysteps-data.
  static std::string EarlierFolder();
};

}  // namespace ds

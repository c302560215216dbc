#pragma once
// Command line of the dailysteps executable.
#include <optional>
#include <string>

namespace app {

struct Options {
  std::string server;      // --server URL (else DAILYSTEPS_SERVER, else the default)
  std::string dataDir;     // --data-dir DIR
  std::string contentDir;  // --content PATH: a content folder or archive
  int width = 1280, height = 720;
  bool sizeGiven = false;
  bool fullscreen = false;
  std::string scene;       // --scene NAME
  std::string logFile;     // --log FILE
  std::string shotsDir;    // --shots DIR: where a script's relative screenshots and dumps go
  bool headless = false;
  std::string script;      // --script FILE
  std::string camera;      // --camera N|FILE: the book's camera (a device, a video, a folder of pictures)
  std::string checkRecords;  // --check-records FILE: the script's record expectations against FILE's lines
  std::string packContent;  // --pack-content FILE: the content folder as one archive
  bool checkContent = false;
  bool version = false;
  bool help = false;
};

// Parses argv; on a bad command line returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app

/*
 * Turns argv into an Options value in two passes: a loop that reads the arguments one by one, then
 * checks on which options may go together. The first problem met ends the parse with a message in
 * `error` and no value.
 */
#include "app/options.h"

#include <cstdlib>
#include <cstring>

namespace app {

const char* UsageText() {
  return "usage: dailysteps [--server URL] [--data-dir DIR] [--content PATH] [--size WxH] [--fullscreen]\n"
         "                  [--scene NAME] [--log FILE] [--headless --script FILE [--shots DIR]] [--check-content]\n"
         "                  [--camera N|FILE] [--script FILE --check-records RECORDS]\n"
         "                  [--pack-content FILE]\n"
         "                  [--version] [--help]\n";
}

namespace {
// Writes `w` and `h` only when the whole text is good, so a refused size leaves the defaults
// alone.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long pw = std::strtol(s.c_str(), &end, 10);
  // The first number must end exactly at the 'x', so "12a0x720" fails here. "x720" gets past with
  // a width of 0 and is refused by the lower limit below.
  if (end != s.c_str() + x) return false;
  const long ph = std::strtol(s.c_str() + x + 1, &end, 10);
  // The limits are tested on the long values, before the casts, so a number too big for int cannot
  // wrap into range.
  if (*end != '\0' || pw < 64 || ph < 64 || pw > 16384 || ph > 16384) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
#ifdef DS_DEFAULT_SHOTS
  o.shotsDir = DS_DEFAULT_SHOTS;
#else
  o.shotsDir = "shots";
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as it stands and moves `i` past it, so the loop does not read the
    // value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (a == "--server") { if (!value(o.server)) return std::nullopt; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--content") { if (!value(o.contentDir)) return std::nullopt; }
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--log") { if (!value(o.logFile)) return std::nullopt; }
    else if (a == "--shots") { if (!value(o.shotsDir)) return std::nullopt; }
    else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (a == "--camera") { if (!value(o.camera)) return std::nullopt; }
    else if (a == "--check-records") { if (!value(o.checkRecords)) return std::nullopt; }
    else if (a == "--pack-content") { if (!value(o.packContent)) return std::nullopt; }
    else if (a == "--size") {
      std::string s;
      if (!value(s)) return std::nullopt;
      if (!ParseSize(s, o.width, o.height)) {
        error = "--size wants WIDTHxHEIGHT, for example 1280x720";
        return std::nullopt;
      }
      // Needed because width and height hold 1280x720 even when no size was given, while a
      // headless run then uses 1920x1080.
      o.sizeGiven = true;
    }
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--version") o.version = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // These checks wait until the loop is done, so the order of the options on the command line does
  // not matter.
  if (!o.checkRecords.empty() && (o.script.empty() || o.headless)) {
    error = "--check-records needs --script FILE and no --headless";
    return std::nullopt;
  }
  if (!o.script.empty() && !o.headless && o.checkRecords.empty()) {
    error = "--script runs only with --headless";
    return std::nullopt;
  }
  if (o.headless && o.script.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  return o;
}

}  // namespace app

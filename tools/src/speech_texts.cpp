/*
 * Builds the map from each text to be spoken to its clip's file name. CollectSpeechTexts walks the
 * JSON files of the content folder, then the optional listed file. Strings pass through Add, which
 * cuts at commas, AddText, which splits around holes, numbers and line ends, and AddOne, which
 * trims and keeps only pieces with Chinese characters. Entries under "words" skip these steps and
 * go in unchanged. All of them fill one map, so a repeated text gets a single entry.
 */
#include "speech_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace tools {
namespace {

json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    // The last argument lets the parser skip comments in the JSON; the one before it makes errors
    // throw, so they can be reported with the file's path.
    return json::parse(ss.str(), nullptr, true, true);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": not valid JSON (" + e.what() + ")");
  }
}

// A code point in the CJK blocks the texts use.
bool HasChinese(const std::string& s) {
  // Looks for three-byte UTF-8 sequences: E4 B8 AD decodes to 0x4E2D, which is in range. Stepping
  // byte by byte works because continuation bytes fail the lead-byte test. Punctuation such as "。"
  // (0x3002) lies outside the ranges, so alone it gives no clip.
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xF0) != 0xE0) continue;
    const uint32_t cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF)) return true;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the code fills in: "{0}", "*", "?", "#" (a full-width "？" is text).
size_t PlaceholderAt(const std::string& s, size_t i) {
  // Returns the hole's length in bytes, or 0 for none: "{0}" gives 3 and "{12}" gives 4, while
  // "{}" and "{name}" stay ordinary text.
  if (s[i] == '*' || s[i] == '?' || s[i] == '#') return 1;
  if (s[i] == '{') {
    const size_t close = s.find('}', i);
    if (close != std::string::npos && close > i + 1 &&
        std::all_of(s.begin() + static_cast<long>(i) + 1, s.begin() + static_cast<long>(close), IsDigit))
      return close + 1 - i;
  }
  return 0;
}

// Trims ASCII spaces only. Empty or blank pieces, which AddText produces between neighbouring
// digits, are dropped here.
void AddOne(const std::string& text, std::map<std::string, std::string>& out) {
  size_t from = text.find_first_not_of(' ');
  size_t to = text.find_last_not_of(' ');
  if (from == std::string::npos) return;
  const std::string t = text.substr(from, to + 1 - from);
  if (HasChinese(t)) out.emplace(t, SpeechFileFor(t));
}

// A text that is filled in at run time, holds a number or several lines is
// said part by part (games join comments into one label: each line must be
// heard on its own): its fixed parts between the holes, numbers and line
// ends get clips of their own. A text with no hole is also said whole.
void AddText(const std::string& text, std::map<std::string, std::string>& out) {
  // "得{0}分" gives "得" and "分" but not the whole, whose final wording is unknown here. "第3关" has a
  // number but no hole, so it gives "第3关", "第" and "关".
  bool holes = false;
  bool parts = false;
  std::string fixed;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size();) {
    const size_t hole = PlaceholderAt(text, i);
    // A point counts as part of a number only between two digits, as in "3.5"; elsewhere it stays
    // text.
    const bool number = IsDigit(text[i]) || (text[i] == '.' && i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() &&
                                             IsDigit(text[i + 1]));
    if (hole || number || text[i] == '\n') {
      holes = holes || hole;
      parts = true;
      pieces.push_back(fixed);
      fixed.clear();
      i += hole ? hole : 1;
    } else {
      fixed += text[i++];
    }
  }
  // The text after the last cut, or the whole text if there was none.
  pieces.push_back(fixed);
  if (!holes) AddOne(text, out);
  if (parts)
    for (const std::string& p : pieces) AddOne(p, out);
}

// Cuts at the ASCII comma only; a full-width "，" stays inside its text.
void Add(const std::string& text, std::map<std::string, std::string>& out) {
  size_t from = 0;
  for (;;) {
    const size_t to = text.find(',', from);
    AddText(text.substr(from, to == std::string::npos ? std::string::npos : to - from), out);
    if (to == std::string::npos) return;
    from = to + 1;
  }
}

// Visits values at any depth but not object keys. Numbers, booleans and null are passed over.
void Walk(const json& j, std::map<std::string, std::string>& out) {
  if (j.is_string()) {
    Add(j.get<std::string>(), out);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) Walk(v, out);
  }
}

}  // namespace

// The name depends on the text's bytes alone, so changing the hash would rename the clips. Reading
// bytes as unsigned keeps those above 0x7F from being sign-extended, and the multiplication is
// meant to wrap at 64 bits.
std::string SpeechFileFor(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[24];
  std::snprintf(name, sizeof name, "t%016llx.wav", static_cast<unsigned long long>(h));
  return name;
}

std::map<std::string, std::string> CollectSpeechTexts(const fs::path& contentDir, const fs::path& listed) {
  std::map<std::string, std::string> out;
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "prefabs", "records"}) {
    const fs::path dir = contentDir / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes the first file reported as bad the same on each
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) Walk(ReadJson(f), out);
  if (!listed.empty()) {
    const json j = ReadJson(listed);
    const std::string name = listed.filename().string();
    // "texts" is required even when empty, while "words" may be left out.
    if (!j.is_object() || !j.contains("texts") || !j["texts"].is_array())
      throw std::runtime_error(name + ": texts: expected an array of texts");
    for (const auto& [key, list] : j.items()) {
      // Keys starting with an underscore are skipped whatever they hold; other unknown keys are
      // errors, so a misspelt "words" does not silently lose its clips.
      if (key[0] == '_') continue;
      if (key != "texts" && key != "words") throw std::runtime_error(name + ": " + key + ": unknown key");
      if (!list.is_array()) throw std::runtime_error(name + ": " + key + ": expected an array of texts");
      for (size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        if (!t.is_string() || t.get<std::string>().empty())
          throw std::runtime_error(name + ": " + key + "[" + std::to_string(i) + "]: expected a text");
        // Words are clips as they stand (a number's parts), never cut.
        if (key == "words") out.emplace(t.get<std::string>(), SpeechFileFor(t.get<std::string>()));
        else Add(t.get<std::string>(), out);
      }
    }
  }
  return out;
}

}  // namespace tools

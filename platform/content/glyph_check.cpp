/*
 * Looks for characters in the content's texts that the app's fonts cannot draw. CheckGlyphs reads
 * the three fonts, then sends each JSON file through Walk, which tracks the place of each string,
 * and each line of the text files straight to CheckText. CheckText decodes the characters and
 * reports the missing ones to ContentErrors.
 */
#include "platform/content/glyph_check.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_errors.h"
#include "platform/content/font_cmap.h"
#include "platform/content/font_files.h"
#include "platform/content/json_file.h"
#include "platform/core/content_reader.h"
#include "platform/core/utf8.h"

namespace ds {
namespace {

// A character that only one of the two text fonts has counts as missing unless the emoji font has
// it, since a label may use either.
struct Fonts {
  FontCmap regular, bold, emoji;
  // A label in either text font, or an emoji run, can draw it.
  bool Draw(uint32_t cp) const { return (regular.Has(cp) && bold.Has(cp)) || emoji.Has(cp); }
};

bool ReadFont(const char* file, FontCmap& cmap) {
  std::string data, error;
  // Stops at the first step that fails, so `error` holds that step's reason.
  if (ContentReader::ReadAll(file, data, error) && cmap.Read(data, error)) return true;
  ContentErrors::Report(ContentReader::Shown(file) + ": " + error);
  return false;
}

std::string Joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + ": " + b; }

void CheckText(const Fonts& fonts, const std::string& place, std::string_view text) {
  std::vector<uint32_t> reported;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t n = utf8::Decode(text, i, cp);
    // A byte that does not decode is stepped over alone, which keeps the loop moving; it is not
    // reported here.
    i += n ? n : 1;
    if (n == 0 || utf8::DrawsNoGlyph(cp) || fonts.Draw(cp)) continue;
    if (std::find(reported.begin(), reported.end(), cp) != reported.end()) continue;
    reported.push_back(cp);
    ContentErrors::Report(place + ": no glyph for " + utf8::Describe(cp));
  }
}

// `where` is the file and the nearest named object or record ("Canvas/Title",
// "r3"); `field` the keys from there, with a component's type in front ("Text.text").
void Walk(const Fonts& fonts, const nlohmann::json& j, const std::string& file, const std::string& where,
          const std::string& field) {
  if (j.is_string()) {
    CheckText(fonts, Joined(Joined(file, where), field), j.get_ref<const std::string&>());
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) Walk(fonts, j[i], file, where, field + "[" + std::to_string(i) + "]");
  } else if (j.is_object()) {
    // Gives an empty text for a key that is absent or not a string, so a numeric "id" does not
    // change the place.
    const auto text = [&](const char* key) {
      auto it = j.find(key);
      return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string at = where, prefix = field;
    // A name extends the path, while an id replaces it and is used only when there is no name.
    // Both restart the field, as keys are counted from the nearest such object.
    if (const std::string name = text("name"); !name.empty()) {
      at = where.empty() ? name : where + "/" + name;
      prefix.clear();
    } else if (const std::string id = text("id"); !id.empty()) {
      at = id;
      prefix.clear();
    }
    // The type replaces the keys so far: under "Canvas/Title", "components[0]" becomes "Text", and
    // its key "text" is shown as "Text.text".
    if (const std::string type = text("type"); !type.empty()) prefix = type;
    for (const auto& [key, value] : j.items()) Walk(fonts, value, file, at, prefix.empty() ? key : prefix + "." + key);
  }
}

}  // namespace

void CheckGlyphs() {
  if (ContentReader::List("fonts", "").empty()) return;
  Fonts fonts;
  bool ok = ReadFont(fonts::kRegular, fonts.regular);
  // ReadFont stands left of && so that it runs even after a failure, and each unreadable font gets
  // its own line.
  ok = ReadFont(fonts::kBold, fonts.bold) && ok;
  ok = ReadFont(fonts::kEmoji, fonts.emoji) && ok;
  // A font that was not read has no ranges, so going on would report characters it may well have.
  if (!ok) return;
  for (const std::string& file : ContentReader::List("", ".json")) {
    // A file that is no JSON is reported by the loaders that read it.
    nlohmann::json j;
    std::string error;
    if (ReadJsonFile(file, j, error) == JsonFileStatus::Ok) Walk(fonts, j, ContentReader::Shown(file), "", "");
  }
  for (const std::string& file : ContentReader::List("texts", ".txt")) {
    std::string data, error;
    if (!ContentReader::ReadAll(file, data, error)) continue;  // listed, so readable but for a race
    std::istringstream in(data);
    std::string line;
    // Lines count from 1, and each is a text of its own: a character missing on two lines is
    // reported for both.
    for (int n = 1; std::getline(in, line); ++n)
      CheckText(fonts, ContentReader::Shown(file) + ": line " + std::to_string(n), line);
  }
}

}  // namespace ds

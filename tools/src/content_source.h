#pragma once

#include <optional>
#include <string>
#include <vector>

#include "color.h"
#include "glyph_source.h"

namespace tools {

struct EmojiPlacement {
  std::u32string codePoints;
  std::string drawing;  // a drawing of our own (drawings.h) instead of an emoji
  bool placed = false;  // x, y and size were given; otherwise the layout sets them
  float x = 0.5f;       // centre, fraction of the width
  float y = 0.5f;       // centre, fraction of the height
  float size = 0.6f;    // height, fraction of the shorter side
  bool mirror = false;
  bool grey = false;
  float alpha = 1.0f;
};

struct TextPlacement {
  std::string text;
  float x = 0.5f;      // centre of the ink, fraction of the width
  float y = 0.5f;      // centre of the ink, fraction of the height
  float size = 0.1f;   // font size, fraction of the shorter side
  bool bold = true;
  Color color{0.15f, 0.2f, 0.22f, 1.0f};
};

struct PictureRecipe {
  std::string file;  // relative to the pictures folder
  int width = 0;
  int height = 0;
  std::optional<Color> background;
  std::optional<Color> gradient;  // bottom colour of a vertical blend from background
  std::optional<Color> border;
  bool dashed = false;
  float radius = 0.1f;        // corner radius, fraction of the shorter side
  float borderWidth = 0.03f;  // fraction of the shorter side
  std::string layout = "auto";  // "auto": main emoji with helpers; "row": equal, side by side
  std::vector<EmojiPlacement> emoji;
  std::string caption;
  std::vector<TextPlacement> texts;
};

struct Step {
  std::string text;
  std::string speech;  // what the narration says; the text when not given
  PictureRecipe picture;
};

struct Routine {
  int id = 0;
  std::string title;
  std::string rule;
  std::string resultMsg;
  Color theme;
  PictureRecipe menu;
  std::vector<Step> steps;
};

struct SoundRecipe {
  std::string name;
  std::vector<std::vector<std::string>> parts;  // sox arguments after "-n OUT", one clip each
  std::vector<std::string> effects;             // sox effects on the joined clip
};

struct NarrationVoice {
  std::string voice = "yue";
  int speed = 140;
  int pitch = 50;
};

struct ContentSource {
  FontFiles fonts;
  NarrationVoice narration;
  std::vector<Routine> routines;
  std::vector<PictureRecipe> pictures;
  std::vector<SoundRecipe> sounds;
};

struct Narration {
  std::string text;  // what is spoken
  std::string file;  // relative to the sounds folder
};

// A game's own pictures and sounds (tools/sources/games/NAME.json): they go
// under pictures/games/NAME/ and sounds/games/NAME/, made with the fonts and
// voice of the main source.
struct GameSource {
  std::string name;
  std::vector<PictureRecipe> pictures;  // file: "games/NAME/..."
  std::vector<Narration> narration;     // file: "games/NAME/....wav"
  std::vector<SoundRecipe> sounds;      // made as sounds/games/NAME/<name>.wav
};

// Reads and checks a game source; errors name the file and the place.
GameSource LoadGameSource(const std::string& path);

// Reads and checks the source file; an error names the place, for example
// "routines[2].steps[4].text: contains ','". Throws std::runtime_error.
ContentSource LoadContentSource(const std::string& path);

}  // namespace tools

#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "canvas.h"

namespace tools {

struct FontFiles {
  std::string emoji;
  std::string text;
  std::string textBold;
  int textFace = 0;
};

// Draws emoji from the colour emoji font (a bitmap font with one strike,
// so every emoji comes out at the same size and is scaled afterwards) and
// text in the CJK face at any pixel size.
class GlyphSource {
 public:
  explicit GlyphSource(FontFiles files);
  ~GlyphSource();
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // One emoji; a sequence may join several code points. Throws when the
  // font lacks a code point or does not draw the sequence as one glyph.
  Canvas Emoji(const std::u32string& codePoints);
  Canvas Text(const std::string& utf8, int pixelSize, bool bold, Color color);

 private:
  TTF_Font* TextFont(int pixelSize, bool bold);

  FontFiles files_;
  TTF_Font* emoji_ = nullptr;
  std::map<std::pair<int, bool>, TTF_Font*> textFonts_;
};

}  // namespace tools

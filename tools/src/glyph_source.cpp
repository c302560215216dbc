/*
 * Renders single emoji and lines of text through SDL_ttf into Canvas images. The constructor
 * starts the library and opens the emoji font; a text font is opened when its size and weight are
 * first asked for and then kept, and the destructor closes them all before it shuts the library
 * down. Both drawing methods go through a temporary SDL surface that is freed once its pixels are
 * converted. Text is tinted afterwards, while emoji keep the colours of the font.
 */
#include "glyph_source.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "surface_io.h"
#include "utf8.h"

namespace tools {

namespace {

// The colour emoji font has a single bitmap strike; any size selects it.
constexpr int kEmojiStrike = 109;

// The zero-width joiner and the two variation selectors shape a sequence and draw nothing
// themselves, so Emoji() asks for no glyph for them.
bool IsJoinerOrSelector(char32_t c) { return c == 0x200D || c == 0xFE0F || c == 0xFE0E; }

std::string Hex(const std::u32string& codePoints) {
  std::string out;
  char buffer[16];
  for (const char32_t c : codePoints) {
    snprintf(buffer, sizeof buffer, "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

}  // namespace

GlyphSource::GlyphSource(FontFiles files) : files_(std::move(files)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  emoji_ = TTF_OpenFont(files_.emoji.c_str(), kEmojiStrike);
  if (!emoji_) throw std::runtime_error("cannot open emoji font " + files_.emoji + ": " + TTF_GetError());
}

GlyphSource::~GlyphSource() {
  for (auto& entry : textFonts_) TTF_CloseFont(entry.second);
  if (emoji_) TTF_CloseFont(emoji_);
  TTF_Quit();
}

Canvas GlyphSource::Emoji(const std::u32string& codePoints) {
  for (const char32_t c : codePoints) {
    // Checked before drawing, because SDL_ttf draws a placeholder for a missing glyph instead of
    // failing.
    if (!IsJoinerOrSelector(c) && !TTF_GlyphIsProvided32(emoji_, c)) {
      throw std::runtime_error("emoji font has no glyph for " + Hex({c}));
    }
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(emoji_, EncodeUtf8(codePoints).c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) throw std::runtime_error("cannot draw emoji " + Hex(codePoints) + ": " + TTF_GetError());
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> owner(surface, &SDL_FreeSurface);
  // A sequence the font does not know falls apart into several glyphs.
  if (surface->w > surface->h * 3 / 2) {
    // A surface 136 wide and 128 high passes, the limit being 128 * 3 / 2 = 192; two such glyphs
    // side by side are 272 wide and end here.
    throw std::runtime_error("emoji sequence " + Hex(codePoints) + " is not one glyph in the font");
  }
  return CanvasFromSurface(surface);
}

Canvas GlyphSource::Text(const std::string& utf8, int pixelSize, bool bold, Color color) {
  TTF_Font* font = TextFont(pixelSize, bold);
  const SDL_Color fg{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), fg);
  if (!surface) throw std::runtime_error("cannot draw text '" + utf8 + "': " + TTF_GetError());
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> owner(surface, &SDL_FreeSurface);
  Canvas canvas = CanvasFromSurface(surface);
  // Drawn white, so the alpha is the coverage; tint it here.
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      float* p = canvas.At(x, y);
      const float a = p[3] * color.a;
      // Colour is stored multiplied by alpha: red 0.5 at coverage 0.5 with an opaque colour
      // becomes 0.25.
      p[0] = color.r * a;
      p[1] = color.g * a;
      p[2] = color.b * a;
      p[3] = a;
    }
  }
  return canvas;
}

TTF_Font* GlyphSource::TextFont(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  const auto found = textFonts_.find(key);
  if (found != textFonts_.end()) return found->second;
  const std::string& path = bold ? files_.textBold : files_.text;
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.textFace);
  if (!font) throw std::runtime_error("cannot open text font " + path + ": " + TTF_GetError());
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Stored only once it is open; the map owns the font from here, so callers must not close it.
  textFonts_[key] = font;
  return font;
}

}  // namespace tools

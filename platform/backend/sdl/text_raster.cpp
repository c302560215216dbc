/*
 * Breaks a label into lines and composes them into one ARGB surface. Layout and drawing share the
 * same main font and emoji scale, so the positions worked out while breaking lines match the
 * glyphs drawn later. Render first measures the lines, which fixes the picture's size and the
 * caret's place, and then draws each piece at its line's offset. Metrics that need no picture are
 * filled before the early returns, so a caret can be placed in an empty label.
 */
#include "platform/backend/sdl/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/backend/sdl/code_points.h"
#include "platform/backend/sdl/font_set.h"
#include "platform/backend/sdl/surface_ops.h"
#include "platform/backend/sdl/text_layout.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace ds {
namespace {

long rendered = 0;

// Gives 0 for a missing font, empty text or a failed measurement, so such a run takes no room in
// the line.
float MeasureRun(TTF_Font* main, TextFont font, std::string_view s, float emojiScale) {
  TTF_Font* f = font == TextFont::Emoji ? FontSet::Get().Emoji() : main;
  if (!f || s.empty()) return 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string str(s);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, str.c_str(), &w, &h) != 0) return 0;
  return font == TextFont::Emoji ? static_cast<float>(w) * emojiScale : static_cast<float>(w);
}

// An emoji run at the emoji font's one size, shrunk to the line.
SDL_Surface* RenderEmoji(const std::string& s, float scale) {
  TTF_Font* e = FontSet::Get().Emoji();
  if (!e || scale <= 0) return nullptr;
  SDL_Surface* big = TTF_RenderUTF8_Blended(e, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!big) return nullptr;
  SDL_Surface* argb = big->format->format == SDL_PIXELFORMAT_ARGB8888 ? big : surface::ToArgb(big);
  // At least one pixel each way: 3 pixels at a scale of 0.1 would otherwise round to 0.
  const int w = std::max(1, static_cast<int>(std::lround(argb->w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(argb->h * scale)));
  SDL_Surface* small = surface::ScaleArea(argb, w, h);
  // Both pointers may name the same surface, which must be freed once.
  if (argb != big) SDL_FreeSurface(argb);
  SDL_FreeSurface(big);
  return small;
}

// One log line per character the fonts lack (it shows as a box, or not at
// all), for the run: content and code are meant to use only what the
// subset fonts hold.
void ReportMissingGlyphs(TTF_Font* font, std::string_view s) {
  static std::unordered_set<uint32_t> reported;
  if (!font) return;  // a font that did not open was reported as such
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    i += codepoints::Decode(s, i, cp);
    // Characters that draw nothing by nature are not counted as missing.
    if (utf8::DrawsNoGlyph(cp) || TTF_GlyphIsProvided32(font, cp)) continue;
    if (!reported.insert(cp).second) continue;
    Debug::Log("text: no glyph for " + utf8::Describe(cp) + " in the fonts");
  }
}

}  // namespace

long TextRaster::Rendered() { return rendered; }

// Sums the single-font runs without wrapping, each measured as Render's layout measures it.
float TextRaster::Width(std::string_view text, int pixels, bool bold) {
  TTF_Font* f = FontSet::Get().Main(pixels, bold);
  const float es = FontSet::Get().EmojiScale(pixels);
  float w = 0;
  for (const TextPiece& p : TextLayout::Runs(text)) w += MeasureRun(f, p.font, p.utf8, es);
  return w;
}

float TextRaster::LineHeight(int pixels, bool bold) {
  TTF_Font* f = FontSet::Get().Main(pixels, bold);
  // Without a font the height is estimated from the size: 28 pixels give 40.6.
  return f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(pixels) * 1.45f;
}

SDL_Surface* TextRaster::Render(std::string_view text, const TextStyle& st, TextMetrics& out) {
  out = {};
  TTF_Font* f = FontSet::Get().Main(st.pixels, st.bold);
  out.lineHeight = LineHeight(st.pixels, st.bold);
  if (!f) return nullptr;
  const float es = FontSet::Get().EmojiScale(st.pixels);
  const auto measure = [&](TextFont font, std::string_view s) { return MeasureRun(f, font, s, es); };
  const std::vector<TextLine> lines = TextLayout::Break(text, st.wrapPixels, measure);
  // Rounded so that lines lie a whole number of pixels apart; a skip of 40 with spacing 1.2 gives
  // 48. Negative spacing counts as 0 and puts all lines on top of each other.
  const float step = std::round(static_cast<float>(TTF_FontLineSkip(f)) * std::max(st.lineSpacing, 0.0f));
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  out.lines = static_cast<int>(lines.size());
  const int width = static_cast<int>(std::ceil(widest));
  // Spacing applies between lines, not after the last: three lines with a step of 48 and a line
  // height of 41 need 2 * 48 + 41 = 137 pixels.
  const int height = static_cast<int>(std::ceil(step * static_cast<float>(std::max(out.lines - 1, 0)) + out.lineHeight));
  // The caret follows the last line's alignment. With a widest line of 200 and a centred last line
  // of 120, the left edge is 40; 8 pixels of trailing spaces put `endX` at 168. Trailing spaces
  // are not part of the picture's width, so `endX` can lie beyond it.
  const float lastLeft = lines.empty() ? 0 : (widest - lines.back().width) * st.across;
  out.endX = lastLeft + (lines.empty() ? 0 : lines.back().width + lines.back().trailing);
  out.endTop = step * static_cast<float>(std::max(out.lines - 1, 0));
  if (width <= 0) {
    out.endX = lines.empty() ? 0 : lines.back().trailing;  // only spaces, or nothing
    return nullptr;
  }
  SDL_Surface* canvas = surface::MakeArgb(width, height);
  if (!canvas) return nullptr;
  out.width = width;
  out.height = height;
  const float ascent = static_cast<float>(TTF_FontAscent(f));
  TTF_Font* emoji = FontSet::Get().Emoji();
  const float emojiAscent = emoji ? static_cast<float>(TTF_FontAscent(emoji)) * es : 0;
  // The style's alpha is left out and the text drawn opaque, so fading is up to whoever draws the
  // picture.
  const SDL_Color color{st.color.r, st.color.g, st.color.b, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    const float left = (widest - lines[i].width) * st.across;
    const float top = step * static_cast<float>(i);
    for (const TextPiece& p : lines[i].pieces) {
      ReportMissingGlyphs(p.font == TextFont::Emoji ? emoji : f, p.utf8);
      const int x = static_cast<int>(std::lround(left + p.x));
      if (p.font == TextFont::Emoji) {
        if (SDL_Surface* s = RenderEmoji(p.utf8, es)) {
          // Puts the emoji on the text's baseline: with a text ascent of 30 and a scaled emoji
          // ascent of 26 it starts 4 pixels below the line's top.
          surface::BlendOver(s, canvas, x, static_cast<int>(std::lround(top + ascent - emojiAscent)));
          SDL_FreeSurface(s);
        }
      } else if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.utf8.c_str(), color)) {
        surface::BlendOver(s, canvas, x, static_cast<int>(std::lround(top)));
        SDL_FreeSurface(s);
      }
    }
  }
  // Calls that returned early, for lack of a font, visible text or a canvas, are not counted.
  ++rendered;
  return canvas;
}

}  // namespace ds

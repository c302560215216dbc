#pragma once
// Draws a label's text into a picture: lines from TextLayout, text runs from
// the CJK font in the label's colour, emoji runs in their own colours scaled
// to the line. The picture is as wide as the widest line; each line sits in
// it by the label's horizontal alignment.
#include <SDL_pixels.h>

#include <string_view>

struct SDL_Surface;

namespace ds {

struct TextStyle {
  int pixels = 28;         // font size on screen
  bool bold = false;
  SDL_Color color{0, 0, 0, 255};
  float wrapPixels = 0;    // 0: no wrapping
  float lineSpacing = 1;
  float across = 0;        // 0 left, 0.5 centre, 1 right
};

struct TextMetrics {
  int width = 0, height = 0;  // of the picture; 0 for empty text
  int lines = 0;
  float lineHeight = 0;       // one line's height (px)
  float endX = 0, endTop = 0; // after the last character: x and the top of its line
};

class TextRaster {
 public:
  // A new ARGB picture (straight alpha) the caller frees, or null when
  // nothing shows (empty text, no font). Metrics are filled either way.
  static SDL_Surface* Render(std::string_view text, const TextStyle& style, TextMetrics& out);
  // Width in pixels of a stretch of text on one line.
  static float Width(std::string_view text, int pixels, bool bold);
  static float LineHeight(int pixels, bool bold);
  // Pictures drawn since the start (for checks that a steady frame draws none).
  static long Rendered();
};

}  // namespace ds

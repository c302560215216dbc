#pragma once

#include <map>
#include <string>

#include "canvas.h"
#include "content_source.h"
#include "glyph_source.h"

namespace tools {

// Composes a picture from its recipe: background card, border, emoji and
// texts, in that order.
class PicturePainter {
 public:
  explicit PicturePainter(GlyphSource& glyphs) : glyphs_(glyphs) {}

  Canvas Paint(const PictureRecipe& recipe);

 private:
  const Canvas& EmojiImage(const std::u32string& codePoints);
  const Canvas& DrawingImage(const std::string& name);
  void DrawEmoji(Canvas& canvas, const EmojiPlacement& e);
  void DrawText(Canvas& canvas, const TextPlacement& t);

  GlyphSource& glyphs_;
  std::map<std::u32string, Canvas> emojiCache_;
  std::map<std::string, Canvas> drawingCache_;
};

// Where the emoji without their own place go: the first is the subject, the
// second and third are smaller helpers (an object, an arrow) beside it; or
// all in a row. A caption moves everything up to make room.
std::vector<EmojiPlacement> LaidOut(const PictureRecipe& recipe);

}  // namespace tools

#pragma once
// Breaks a label's text into lines and each line into runs of one font.
// The text font has no colour emoji and the emoji font nothing else, so a
// run is a stretch drawn by one of them; an emoji with its selectors, skin
// tones and zero-width-joined parts is one unit that never splits.
//
// Lines break at "\n" ("\r\n" counts as one), and when wrapping: between any
// two CJK characters or emoji, after spaces between words, and inside a word
// only when the word alone is wider than the line. Closing punctuation
// (，。！？、；：」』）!?,.) never starts a line and opening punctuation
// (「『（) never ends one: they stay with their neighbour.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

enum class TextFont { Main, Emoji };

struct TextPiece {
  TextFont font = TextFont::Main;
  std::string utf8;
  float x = 0;      // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;     // without trailing spaces
  float trailing = 0;  // the trailing spaces (where a caret after them goes)
  std::string Joined() const;
};

class TextLayout {
 public:
  // Width of a stretch of text drawn in one font, in the unit of wrapWidth.
  using Measure = std::function<float(TextFont, std::string_view)>;

  // wrapWidth <= 0: break only at "\n".
  static std::vector<TextLine> Break(std::string_view text, float wrapWidth, const Measure& measure);
  // The text as runs of one font, in order, without breaking.
  static std::vector<TextPiece> Runs(std::string_view text);
};

}  // namespace ds

#pragma once
// The fonts labels are drawn with: Noto Sans CJK in its Hong Kong face
// (regular, and bold for headings) and Noto Color Emoji. Opened on first use
// and kept per pixel size for the run. A missing font file is logged once;
// labels then draw nothing rather than failing.
//
// The emoji font holds bitmaps of one size only (it draws 128 px lines
// whatever size is asked), so its runs are drawn at that size and scaled.
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace ds {

class FontSet {
 public:
  static FontSet& Get();
  // The text font at `pixels` (clamped to 4..512); null when it cannot be opened.
  TTF_Font* Main(int pixels, bool bold);
  TTF_Font* Emoji();
  // How much to scale emoji drawn by Emoji() to sit in lines of Main(pixels).
  float EmojiScale(int pixels);

  // Where the fonts are looked for: DAILYSTEPS_FONT_DIR first if set, then
  // the system's Noto folders.
  static std::string FindFile(const std::string& name);
  // Closes every font (tests; the end of the run).
  void Close();
  ~FontSet();

 private:
  FontSet() = default;
  bool Init();
  // The font file mapped into memory: glyphs then load without a read per glyph.
  struct Mapped {
    const void* data = nullptr;
    size_t size = 0;
  };
  const Mapped* Map(const std::string& file);
  TTF_Font* Open(const std::string& file, int pixels, long face);
  std::map<std::string, Mapped> mapped_;
  bool inited_ = false, ttfOk_ = false, emojiTried_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> main_;
  TTF_Font* emoji_ = nullptr;
  bool reported_[3] = {false, false, false};
};

}  // namespace ds

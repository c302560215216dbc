#pragma once
// The fonts labels are drawn with, from the content's fonts/: subsets of
// Noto Sans CJK in its Hong Kong face (regular, and bold for headings) and
// of Noto Color Emoji. No system font is used. Opened on first use and kept
// per pixel size for the run. A missing font file is logged once; labels
// then draw nothing rather than failing.
//
// The emoji font holds bitmaps of one size only (it draws 128 px lines
// whatever size is asked), so its runs are drawn at that size and scaled.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/content_stream.h"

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

  // Opens the content's font file `name` (font_files.h) through the content
  // reader; nothing else is looked for. `where` names it for the log.
  static std::unique_ptr<ContentStream> OpenFile(const std::string& name, std::string& where);
  // Closes every font (tests; the end of the run).
  void Close();
  ~FontSet();

 private:
  FontSet() = default;
  bool Init();
  // Each size reads the file through a stream of its own.
  TTF_Font* Open(const std::string& name, int pixels, long face, std::string& where);
  bool inited_ = false, ttfOk_ = false, emojiTried_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> main_;
  TTF_Font* emoji_ = nullptr;
  bool reported_[3] = {false, false, false};
};

}  // namespace ds

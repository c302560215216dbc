/*
 * Opens fonts through the content reader, keeps them for reuse and works out how far emoji must be
 * scaled to match the text. Main and Emoji start SDL_ttf through Init on first need and remember
 * the outcome, failures included, so a missing file costs one attempt per font and size until
 * Close. The set owns the fonts: pointers handed out go stale at Close.
 */
#include "platform/backend/sdl/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/backend/sdl/content_rwops.h"
#include "platform/content/font_files.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"

namespace ds {
namespace {

// Noto Color Emoji's bitmaps are 109 px to the em in 128 px lines.
constexpr float kEmojiEmPerLine = 109.0f / 128.0f;

}  // namespace

FontSet& FontSet::Get() {
  static FontSet set;
  return set;
}

FontSet::~FontSet() { Close(); }

std::unique_ptr<ContentStream> FontSet::OpenFile(const std::string& name, std::string& where) {
  where = ContentReader::Shown(name);
  std::string why;
  return ContentReader::Open(name, why);
}

TTF_Font* FontSet::Open(const std::string& name, int pixels, long face, std::string& where) {
  // A stream that failed to open is null and gives a null rw. The 1 makes SDL_ttf close the rw,
  // and with it the stream, also when opening the font fails.
  SDL_RWops* rw = ContentRWops(OpenFile(name, where));
  return rw ? TTF_OpenFontIndexRW(rw, 1, pixels, face) : nullptr;
}

bool FontSet::Init() {
  if (!inited_) {
    inited_ = true;
    ttfOk_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfOk_) Debug::Log(std::string("text: cannot start the font engine: ") + TTF_GetError());
  }
  return ttfOk_;
}

TTF_Font* FontSet::Main(int pixels, bool bold) {
  // Clamped before the key is made, so requests for 600 and 512 share one font.
  pixels = std::clamp(pixels, 4, 512);
  const auto key = std::make_pair(pixels, bold);
  if (auto it = main_.find(key); it != main_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (Init()) {
    std::string file;
    f = Open(bold ? fonts::kBold : fonts::kRegular, pixels, 0, file);
    if (!f && !reported_[bold ? 1 : 0]) {
      reported_[bold ? 1 : 0] = true;
      Debug::Log("text: cannot open the font " + file + " (tools/make-content writes it); labels in it are not drawn");
    }
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  main_[key] = f;  // a failure is remembered too: no retry every frame
  return f;
}

TTF_Font* FontSet::Emoji() {
  if (!emojiTried_ && Init()) {
    emojiTried_ = true;
    std::string file;
    emoji_ = Open(fonts::kEmoji, 109, 0, file);
    if (!emoji_ && !reported_[2]) {
      reported_[2] = true;
      Debug::Log("text: cannot open the font " + file + " (tools/make-content writes it); emoji are not drawn");
    }
  }
  return emoji_;
}

float FontSet::EmojiScale(int pixels) {
  TTF_Font* e = Emoji();
  if (!e) return 0;
  // A line height of 128 gives an em of 109, so 32 pixel text scales emoji by 32 / 109, about
  // 0.29.
  const float em = static_cast<float>(TTF_FontHeight(e)) * kEmojiEmPerLine;
  return em > 0 ? static_cast<float>(std::clamp(pixels, 4, 512)) / em : 0;
}

void FontSet::Close() {
  // Once SDL_ttf has shut down, its fonts may not be closed any more, so only the pointers are
  // dropped.
  if (TTF_WasInit() > 0) {
    for (auto& [k, f] : main_)
      if (f) TTF_CloseFont(f);
    if (emoji_) TTF_CloseFont(emoji_);
  }
  main_.clear();
  emoji_ = nullptr;
  emojiTried_ = false;
}

}  // namespace ds

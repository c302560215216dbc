#include "platform/backend/sdl/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/backend/sdl/content_rwops.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"

namespace ds {
namespace {

constexpr int kHongKongFace = 4;  // face index in the CJK collections
// Noto Color Emoji's bitmaps are 109 px to the em in 128 px lines.
constexpr float kEmojiEmPerLine = 109.0f / 128.0f;

}  // namespace

FontSet& FontSet::Get() {
  static FontSet set;
  return set;
}

FontSet::~FontSet() { Close(); }

std::unique_ptr<ContentStream> FontSet::OpenFile(const std::string& name, std::string& where) {
  std::string why;
  if (auto s = ContentReader::Open("fonts/" + name, why)) {
    where = ContentReader::Shown("fonts/" + name);
    return s;
  }
  std::vector<std::string> dirs;
  if (const char* dir = std::getenv("DAILYSTEPS_FONT_DIR"); dir && *dir) dirs.push_back(std::string(dir) + "/");
  for (const char* d : {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/truetype/noto/",
                        "/usr/share/fonts/noto-cjk/", "/usr/share/fonts/noto/"})
    dirs.push_back(d);
  for (const auto& d : dirs)
    if (auto s = ContentReader::OpenFile(d + name, why)) {
      where = d + name;
      return s;
    }
  where.clear();
  return nullptr;
}

TTF_Font* FontSet::Open(const std::string& name, int pixels, long face, std::string& where) {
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
  pixels = std::clamp(pixels, 4, 512);
  const auto key = std::make_pair(pixels, bold);
  if (auto it = main_.find(key); it != main_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (Init()) {
    const std::string name = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
    std::string file;
    f = Open(name, pixels, kHongKongFace, file);
    if (!f && !reported_[bold ? 1 : 0]) {
      reported_[bold ? 1 : 0] = true;
      Debug::Log("text: cannot open the font " + (file.empty() ? name + " (install fonts-noto-cjk)" : file) +
                 "; labels in it are not drawn");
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
    emoji_ = Open("NotoColorEmoji.ttf", 109, 0, file);
    if (!emoji_ && !reported_[2]) {
      reported_[2] = true;
      Debug::Log("text: cannot open NotoColorEmoji.ttf (install fonts-noto-color-emoji); emoji are not drawn");
    }
  }
  return emoji_;
}

float FontSet::EmojiScale(int pixels) {
  TTF_Font* e = Emoji();
  if (!e) return 0;
  const float em = static_cast<float>(TTF_FontHeight(e)) * kEmojiEmPerLine;
  return em > 0 ? static_cast<float>(std::clamp(pixels, 4, 512)) / em : 0;
}

void FontSet::Close() {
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

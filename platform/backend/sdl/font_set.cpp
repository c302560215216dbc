/*
 * Finds the Noto files, maps them into memory and opens them through SDL_ttf at the sizes asked
 * for. Main and Emoji share one path: Init starts the font engine, FindFile picks a file, Map maps
 * it and Open builds the font on that mapping. Each outcome is kept, failures included, so a
 * missing font costs one search and not one a frame. The set owns the fonts it returns, and Close
 * makes those pointers invalid.
 */
#include "platform/backend/sdl/font_set.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"

namespace ds {
namespace {

constexpr int kHongKongFace = 4;  // face index in the CJK collections
// Noto Color Emoji's bitmaps are 109 px to the em in 128 px lines.
constexpr float kEmojiEmPerLine = 109.0f / 128.0f;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

FontSet& FontSet::Get() {
  static FontSet set;
  return set;
}

FontSet::~FontSet() { Close(); }

std::string FontSet::FindFile(const std::string& name) {
  // A file missing from the chosen folder is still looked for in the system ones.
  if (const char* dir = std::getenv("DAILYSTEPS_FONT_DIR"); dir && *dir && Exists(std::string(dir) + "/" + name))
    return std::string(dir) + "/" + name;
  for (const char* d : {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/truetype/noto/",
                        "/usr/share/fonts/noto-cjk/", "/usr/share/fonts/noto/"})
    if (Exists(std::string(d) + name)) return std::string(d) + name;
  return {};
}

const FontSet::Mapped* FontSet::Map(const std::string& file) {
  // A file that could not be mapped stays in the map with null data, so it is not tried again.
  if (auto it = mapped_.find(file); it != mapped_.end()) return it->second.data ? &it->second : nullptr;
  Mapped m;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // An empty file is left out because mmap refuses a length of zero.
  if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      m.data = p;
      m.size = static_cast<size_t>(st.st_size);
    }
  }
  // The mapping outlives its descriptor.
  if (fd >= 0) close(fd);
  // Kept for the run: every size of the font reads from the same mapping.
  return mapped_.emplace(file, m).first->second.data ? &mapped_[file] : nullptr;
}

TTF_Font* FontSet::Open(const std::string& file, int pixels, long face) {
  // SDL_RWFromConstMem does not copy, so the mapping must outlive the font. The 1 passed below
  // makes SDL_ttf free the reader with the font.
  if (const Mapped* m = Map(file))
    if (SDL_RWops* rw = SDL_RWFromConstMem(m->data, static_cast<int>(m->size)))
      return TTF_OpenFontIndexRW(rw, 1, pixels, face);
  return TTF_OpenFontIndex(file.c_str(), pixels, face);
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
  // Clamped before the key is made, so 600 and 512 share one entry.
  pixels = std::clamp(pixels, 4, 512);
  const auto key = std::make_pair(pixels, bold);
  if (auto it = main_.find(key); it != main_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (Init()) {
    const std::string name = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
    const std::string file = FindFile(name);
    if (!file.empty()) f = Open(file, pixels, kHongKongFace);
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
  // The flag is set once the engine runs; the result, null too, then stands until Close.
  if (!emojiTried_ && Init()) {
    emojiTried_ = true;
    const std::string file = FindFile("NotoColorEmoji.ttf");
    if (!file.empty()) emoji_ = Open(file, 109, 0);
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
  // With a font height of 128 the em is 109, so text of 32 pixels gives a scale of 32 / 109, about
  // 0.29.
  const float em = static_cast<float>(TTF_FontHeight(e)) * kEmojiEmPerLine;
  return em > 0 ? static_cast<float>(std::clamp(pixels, 4, 512)) / em : 0;
}

void FontSet::Close() {
  // Once SDL_ttf has been shut down its fonts can no longer be closed, so the pointers are just
  // dropped.
  if (TTF_WasInit() > 0) {
    for (auto& [k, f] : main_)
      if (f) TTF_CloseFont(f);
    if (emoji_) TTF_CloseFont(emoji_);
  }
  // Fonts open again on the next use, from the mappings kept in mapped_. reported_ stays as it is,
  // so a missing font is not logged twice.
  main_.clear();
  emoji_ = nullptr;
  emojiTried_ = false;
}

}  // namespace ds

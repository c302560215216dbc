#pragma once
// Rendered label textures of one renderer, kept by what was drawn (text,
// size, boldness, colour, wrap width, line spacing, alignment) so a steady
// frame draws no glyphs. The least recently used go first once the cache
// holds more than `maxEntries` textures or `maxBytes` of pixels. Alpha is
// not part of the key: fades only change the texture's alpha.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/text_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ds {

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null when nothing shows
    TextMetrics metrics;
  };

  explicit TextCache(SDL_Renderer* renderer, size_t maxEntries = 512, size_t maxBytes = 64u << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for this text and style, rendered on a miss.
  const Entry& Get(std::string_view text, const TextStyle& style);
  void Clear();

  size_t size() const { return lru_.size(); }
  size_t bytes() const { return bytes_; }
  long misses() const { return misses_; }
  // Every cached text (tests check that a password never gets here).
  std::vector<std::string> Texts() const;

 private:
  struct Key {
    std::string text;
    int pixels, wrap, spacing, across;
    uint32_t rgb;
    bool bold;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Item {
    Key key;
    Entry entry;
    size_t bytes = 0;
  };
  static Key MakeKey(std::string_view text, const TextStyle& s);
  void Evict();

  SDL_Renderer* renderer_;
  size_t maxEntries_, maxBytes_, bytes_ = 0;
  long misses_ = 0;
  std::list<Item> lru_;  // front: most recently used
  std::unordered_map<Key, std::list<Item>::iterator, KeyHash> index_;
  Key probe_;  // reused for lookups, so a hit allocates nothing
};

}  // namespace ds

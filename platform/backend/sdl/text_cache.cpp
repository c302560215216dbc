/*
 * Looks up a text and style, and on a miss renders them, uploads the picture as a texture and
 * evicts old entries. lru_ owns the items in order of use and index_ points into it; both hold the
 * same keys, and bytes_ is the sum of the items' sizes. SDL destroys a renderer's textures along
 * with it, so the cache must be cleared or destroyed before its renderer.
 */
#include "platform/backend/sdl/text_cache.h"

#include <SDL_render.h>

#include <cmath>
#include <functional>

namespace ds {

size_t TextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  for (const size_t v : {static_cast<size_t>(k.pixels), static_cast<size_t>(k.wrap), static_cast<size_t>(k.spacing),
                         static_cast<size_t>(k.across), static_cast<size_t>(k.rgb), static_cast<size_t>(k.bold)})
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, size_t maxEntries, size_t maxBytes)
    : renderer_(renderer), maxEntries_(maxEntries), maxBytes_(maxBytes) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (auto& item : lru_)
    if (item.entry.texture) SDL_DestroyTexture(item.entry.texture);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

std::vector<std::string> TextCache::Texts() const {
  std::vector<std::string> out;
  for (const auto& item : lru_) out.push_back(item.key.text);
  return out;
}

// The reference lasts until its entry is evicted or cleared, so use it before the next Get, which
// may evict it.
const TextCache::Entry& TextCache::Get(std::string_view text, const TextStyle& s) {
  probe_.text.assign(text);
  probe_.pixels = s.pixels;
  // Nearby wrap widths share an entry: 299.6 and 300.4 both become 300, and that rounded value is
  // also what gets rendered below. No wrapping is -1.
  probe_.wrap = s.wrapPixels > 0 ? static_cast<int>(std::lround(s.wrapPixels)) : -1;
  probe_.spacing = static_cast<int>(std::lround(s.lineSpacing * 100));
  probe_.across = static_cast<int>(std::lround(s.across * 2));
  probe_.rgb = static_cast<uint32_t>(s.color.r) << 16 | static_cast<uint32_t>(s.color.g) << 8 | s.color.b;
  probe_.bold = s.bold;
  if (auto it = index_.find(probe_); it != index_.end()) {
    // splice moves the list node itself, so the iterators in index_ stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->entry;
  }
  ++misses_;
  Item item{probe_, {}, 0};
  TextStyle style = s;
  style.wrapPixels = probe_.wrap > 0 ? static_cast<float>(probe_.wrap) : 0;
  if (SDL_Surface* surf = TextRaster::Render(text, style, item.entry.metrics)) {
    item.entry.texture = SDL_CreateTextureFromSurface(renderer_, surf);
    item.bytes = static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h) * 4;
    SDL_FreeSurface(surf);
    if (item.entry.texture) {
      SDL_SetTextureBlendMode(item.entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(item.entry.texture, SDL_ScaleModeLinear);
    }
  }
  // An entry without a texture is kept too, so blank text is not rendered again every frame.
  bytes_ += item.bytes;
  lru_.push_front(std::move(item));
  index_[lru_.front().key] = lru_.begin();
  Evict();
  return lru_.front().entry;
}

void TextCache::Evict() {
  // The newest entry stays whatever its size: it is about to be drawn.
  while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Item& old = lru_.back();
    if (old.entry.texture) SDL_DestroyTexture(old.entry.texture);
    bytes_ -= old.bytes;
    // old.key lives inside the item, so the index entry has to go before pop_back destroys it.
    index_.erase(old.key);
    lru_.pop_back();
  }
}

}  // namespace ds

/*
 * Turns a sprite into a texture of one renderer the first time it is asked for and returns the
 * same entry while that sprite object lives. Entries are keyed by the sprite's address but hold
 * just a weak reference, so the cache keeps no sprite alive and must check that an address still
 * belongs to the same object. Failed loads are stored too, with a null texture, so a bad file is
 * not decoded again on every draw.
 */
#include "platform/backend/sdl/picture_cache.h"

#include <SDL_image.h>
#include <SDL_render.h>

#include <set>

#include "platform/backend/sdl/content_rwops.h"
#include "platform/backend/sdl/surface_ops.h"
#include "platform/core/asset.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace ds {

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here: SDL frees a renderer's textures along with it, and Clear
// would then destroy them a second time.
PictureCache::~PictureCache() { Clear(); }

void PictureCache::Clear() {
  for (auto& [k, item] : items_)
    if (item.entry.texture) SDL_DestroyTexture(item.entry.texture);
  items_.clear();
}

void PictureCache::Sweep() {
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->second.sprite.expired()) {
      if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
}

const PictureCache::Entry& PictureCache::Get(const std::shared_ptr<Sprite>& sprite) {
  auto it = items_.find(sprite.get());
  if (it != items_.end() && it->second.sprite.lock() == sprite) return it->second.entry;
  if (it != items_.end()) {  // a freed sprite's address, reused
    if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
    items_.erase(it);
  }
  Item item{sprite, Load(*sprite)};
  // The returned reference points into the map. It survives later insertions but ends when Sweep,
  // Clear or a reused address erases the item.
  return items_.emplace(sprite.get(), item).first->second.entry;
}

PictureCache::Entry PictureCache::Load(const Sprite& sprite) {
  ++loads_;
  Entry e;
  const std::string file = ContentReader::Shown(sprite.path);
  std::string why;
  SDL_RWops* rw = OpenContentRWops(sprite.path, why);
  // The 1 makes SDL_image close `rw` itself, also when decoding fails.
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  // Puts the reason for a failed open where IMG_GetError finds it, so the one log call below
  // serves both kinds of failure.
  if (!rw) IMG_SetError("%s", why.c_str());
  SDL_Surface* argb = raw ? surface::ToArgb(raw) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (argb) {
    e.opaque = surface::Opaque(argb);
    e.width = argb->w;
    e.height = argb->h;
    e.texture = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
  }
  if (!e.texture) {
    // Once per file for the run, whichever renderer asks.
    static std::set<std::string> reported;
    if (reported.insert(file).second)
      Debug::Log(sprite.path + ": cannot draw the picture '" + file + "': " + IMG_GetError());
    return e;
  }
  SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return e;
}

}  // namespace ds

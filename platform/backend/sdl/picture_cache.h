#pragma once
// Picture textures of one renderer, loaded from the sprite's file on first
// draw and kept while the sprite lives. A file that cannot be decoded is
// logged once (naming the file) and then draws as an image without picture.
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace ds {

struct Sprite;

class PictureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: could not be loaded
    int width = 0, height = 0;
    bool opaque = false;             // no transparent pixel: may draw without blending
  };

  explicit PictureCache(SDL_Renderer* renderer);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  const Entry& Get(const std::shared_ptr<Sprite>& sprite);
  // Drops textures of sprites that are gone.
  void Sweep();
  void Clear();
  long loads() const { return loads_; }
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    std::weak_ptr<Sprite> sprite;
    Entry entry;
  };
  Entry Load(const Sprite& sprite);
  SDL_Renderer* renderer_;
  std::unordered_map<const Sprite*, Item> items_;
  long loads_ = 0;
};

}  // namespace ds

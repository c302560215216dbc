#include "platform/backend/sdl/page_painter.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
#include "platform/backend/sdl/painter.h"
#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/ui/screen.h"
#include "platform/ui/sprite.h"

namespace ds {

PagePainter::PagePainter(SDL_Renderer* renderer) : renderer_(renderer) {}

PagePainter::~PagePainter() {
  if (camera_) SDL_DestroyTexture(camera_);
  for (Page& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
}

void PagePainter::Camera() {
  BookTracking& bt = BookTracking::Get();
  const BookTracking::Picture pic = bt.CameraPicture();
  if (!pic.bgr) {
    // The simulated camera looks at a table.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 92, 78, 66, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  if (!camera_ || cameraW_ != pic.width || cameraH_ != pic.height) {
    if (camera_) SDL_DestroyTexture(camera_);
    camera_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, pic.width, pic.height);
    cameraW_ = pic.width;
    cameraH_ = pic.height;
    serial_ = 0;
  }
  if (!camera_) return;
  if (pic.serial != serial_) {
    SDL_UpdateTexture(camera_, nullptr, pic.bgr, pic.stride);
    serial_ = pic.serial;
  }
  const Vector2 a = bt.CameraToScreen({0, 0}), b = bt.CameraToScreen({static_cast<float>(pic.width), static_cast<float>(pic.height)});
  const float h = static_cast<float>(Screen::height);
  const SDL_FRect dst{a.x, h - a.y, b.x - a.x, a.y - b.y};
  SDL_SetTextureBlendMode(camera_, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, camera_, nullptr, &dst);
}

PagePainter::Page& PagePainter::PageFor(const ImageTarget& t, int w, int h) {
  auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.target == &t; });
  if (it == pages_.end()) {
    pages_.push_back({});
    it = pages_.end() - 1;
    it->target = &t;
  }
  if (!it->texture || it->width < w || it->height < h) {
    if (it->texture) SDL_DestroyTexture(it->texture);
    it->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    it->width = w;
    it->height = h;
  }
  it->used = true;
  return *it;
}

void PagePainter::DrawPage(Painter& painter, const ImageTarget& t) {
  BookTracking& bt = BookTracking::Get();
  // The texture is about as fine as the page on screen, and no finer.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (Vector2 c : {Vector2{-t.size.x / 2, -t.size.y / 2}, Vector2{t.size.x / 2, -t.size.y / 2},
                    Vector2{t.size.x / 2, t.size.y / 2}, Vector2{-t.size.x / 2, t.size.y / 2}}) {
    const Vector2 s = bt.PageToScreen(t, c);
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  const float onScreen = std::max(maxX - minX, maxY - minY);
  const float longSide = std::max(t.size.x, t.size.y);
  const float px = std::clamp(onScreen, 64.0f, static_cast<float>(kMaxTexture)) / longSide;  // pixels per page unit
  // Sizes round up to 64 so a page moving a little keeps its texture.
  const int w = (static_cast<int>(std::ceil(t.size.x * px)) + 63) / 64 * 64;
  const int h = (static_cast<int>(std::ceil(t.size.y * px)) + 63) / 64 * 64;
  Page& page = PageFor(t, w, h);
  if (!page.texture) return;
  const float texW = t.size.x * px, texH = t.size.y * px;

  SDL_SetRenderTarget(renderer_, page.texture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  if (bt.simulated() && !t.picture.empty()) {
    if (!page.picture) {
      std::string error;
      page.picture = Assets::Load<Sprite>(t.picture, error);
    }
    if (page.picture) {
      const PictureCache::Entry& e = painter.pictures().Get(page.picture);
      if (e.texture) {
        const SDL_FRect dst{0, 0, texW, texH};
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(e.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(e.texture, 255);
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
      }
    }
  }
  DrawList::BuildSurface(t.gameObject(), items_);
  // Page units (origin at the centre, y up) -> texture pixels, y up.
  const Matrix4 toPixels = Matrix4::TRS({texW / 2, texH / 2, 0}, {0, 0, 0}, {px, px, 1});
  painter.DrawItems(items_, toPixels, texH, px);
  SDL_SetRenderTarget(renderer_, nullptr);

  SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
  const Homography& pose = t.pose();
  if (pose.m[6] == 0 && pose.m[7] == 0 && pose.m[1] == 0 && pose.m[3] == 0) {
    // Facing the camera square on (the simulated one): one plain copy, no
    // seams between triangles.
    const Vector2 a = bt.PageToScreen(t, {-t.size.x / 2, t.size.y / 2}), b = bt.PageToScreen(t, {t.size.x / 2, -t.size.y / 2});
    const SDL_Rect src{0, 0, static_cast<int>(std::lround(texW)), static_cast<int>(std::lround(texH))};
    const float sh = static_cast<float>(Screen::height);
    const SDL_FRect dst{a.x, sh - a.y, b.x - a.x, a.y - b.y};
    SDL_RenderCopyF(renderer_, page.texture, &src, &dst);
    return;
  }
  // The texture on screen: a grid of triangles through the pose.
  constexpr int n = kMeshCells;
  vertices_.resize((n + 1) * (n + 1));
  const float sh = static_cast<float>(Screen::height);
  const float uMax = texW / static_cast<float>(page.width), vMax = texH / static_cast<float>(page.height);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float fx = static_cast<float>(i) / n, fy = static_cast<float>(j) / n;
      const Vector2 s = bt.PageToScreen(t, {(fx - 0.5f) * t.size.x, (0.5f - fy) * t.size.y});
      SDL_Vertex& v = vertices_[static_cast<size_t>(j * (n + 1) + i)];
      v.position = {s.x, sh - s.y};
      v.color = {255, 255, 255, 255};
      v.tex_coord = {fx * uMax, fy * vMax};
    }
  if (indices_.empty())
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
        indices_.insert(indices_.end(), {a, b, d, a, d, c});
      }
  SDL_RenderGeometry(renderer_, page.texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void PagePainter::Draw(Painter& painter) {
  BookTracking& bt = BookTracking::Get();
  if (bt.cameraBackground) Camera();
  for (Page& p : pages_) p.used = false;
  for (const ImageTarget* t : bt.targets())
    if (t->found() && t->gameObject()->ActiveInHierarchy()) DrawPage(painter, *t);
  // Textures of pages that went out of view or away are kept only while used.
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->used) {
      ++it;
      continue;
    }
    if (it->texture) SDL_DestroyTexture(it->texture);
    it = pages_.erase(it);
  }
}

}  // namespace ds

/*
 * Draws the camera picture and, over it, the content of each found and active book page, placed by
 * the page's pose. For each page Draw collects the items, draws them into a texture of the page's
 * own when their key changed, and puts that texture on screen by a plain copy, a CPU warp or a
 * triangle mesh. The item list is shared scratch that holds the page in hand, so the steps of
 * DrawPage must keep their order. Page units have their origin at the centre with y up, while
 * textures and SDL's screen count rows downward.
 */
#include "platform/backend/sdl/page_painter.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
#include "platform/ar/vision_library.h"
#include "platform/backend/sdl/painter.h"
#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/sprite.h"

namespace ds {

// The renderer is borrowed and has to outlive this object, whose destructor still frees textures
// made with it. If the renderer's info cannot be read, software_ is false and tilted pages go
// through the mesh.
PagePainter::PagePainter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {

struct Box {
  int x0, y0, x1, y1;  // x1, y1 past the end
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// The result can have a negative width or height when b lies wholly outside, which is why callers
// test for <= 0.
Box Clamp(Box b, int w, int h) {
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
}

// The page-unit box that the drawn items cover, clamped to the page; false when none.
bool ContentBox(const std::vector<DrawItem>& items, Vector2 size, float& x0, float& y0, float& x1, float& y1) {
  x0 = y0 = 1e9f;
  x1 = y1 = -1e9f;
  for (const DrawItem& d : items) {
    const RectTransform* rt = d.graphic ? d.graphic->rectTransform() : nullptr;
    if (!rt || d.alpha <= 0.5f / 255) continue;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    for (const Vector3& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  x0 = std::max(x0, -size.x / 2);
  y0 = std::max(y0, -size.y / 2);
  x1 = std::min(x1, size.x / 2);
  y1 = std::min(y1, size.y / 2);
  return x0 < x1 && y0 < y1;
}

}  // namespace

// Relies on items_ still holding this page's list and on px being the scale its texture was drawn
// with.
void PagePainter::WarpOnCpu(const ImageTarget& t, Page& page, float px, float texW, float texH) {
  // The software renderer fills triangles a pixel at a time; the library's
  // perspective warp of the page texture is several times faster.
  BookTracking& bt = BookTracking::Get();
  const int tw = static_cast<int>(std::lround(texW)), th = static_cast<int>(std::lround(texH));
  if (tw <= 0 || th <= 0) return;
  // Only what is drawn is read back and warped: the rest of the page is clear.
  float bx0 = -t.size.x / 2, by0 = -t.size.y / 2, bx1 = t.size.x / 2, by1 = t.size.y / 2;
  const bool whole = bt.simulated() && page.picture;
  if (!whole && !ContentBox(items_, t.size, bx0, by0, bx1, by1)) return;
  // The top row comes from by1, as y points up on the page. On a 200 by 100 page at 1.6 pixels per
  // unit, an item from (0, 0) to (50, 25) gives columns 159 to 241 and rows 39 to 81, with a pixel
  // of margin on each side.
  const Box part = Clamp({static_cast<int>(std::floor((bx0 + t.size.x / 2) * px)) - 1,
                          static_cast<int>(std::floor((t.size.y / 2 - by1) * px)) - 1,
                          static_cast<int>(std::ceil((bx1 + t.size.x / 2) * px)) + 1,
                          static_cast<int>(std::ceil((t.size.y / 2 - by0) * px)) + 1},
                         tw, th);
  if (part.width() <= 0 || part.height() <= 0) return;
  VisionLibrary* vision = VisionLibrary::Get();
  if (!vision) return;
  // Read back once per drawing of the texture, not once per frame.
  if (!page.readBack || page.partX != part.x0 || page.partY != part.y0 || page.partW != part.width() ||
      page.partH != part.height()) {
    page.pixels.resize(static_cast<size_t>(part.width()) * static_cast<size_t>(part.height()) * 4);
    SDL_SetRenderTarget(renderer_, page.texture);
    const SDL_Rect from{part.x0, part.y0, part.width(), part.height()};
    // Reads from the render target set above. On failure readBack is false, so the page is skipped
    // and the read is tried again on the next draw.
    page.readBack =
        SDL_RenderReadPixels(renderer_, &from, SDL_PIXELFORMAT_ARGB8888, page.pixels.data(), part.width() * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    page.partX = part.x0;
    page.partY = part.y0;
    page.partW = part.width();
    page.partH = part.height();
  }
  if (!page.readBack) return;
  // Pixels of that part -> page units -> camera pixels -> screen pixels (y down).
  const Vector2 cam = bt.cameraSize();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // The larger factor makes the camera picture cover the screen and cuts off the surplus. For a
  // 640 by 480 camera on 1280 by 720, k is 2 and the picture, 960 high, starts at y = -120.
  const float k = std::max(w / cam.x, h / cam.y);
  Homography fromTex, toScreen;
  // The part's pixel (0, 0) must land on its own place on the page: for x0 = y0 = 0 on a 200 by
  // 100 page that is (-100, 50), the top left corner.
  fromTex.m[0] = 1 / px;
  fromTex.m[2] = static_cast<float>(part.x0) / px - t.size.x / 2;
  fromTex.m[4] = -1 / px;
  fromTex.m[5] = t.size.y / 2 - static_cast<float>(part.y0) / px;
  toScreen.m[0] = k;
  toScreen.m[2] = (w - cam.x * k) / 2;
  toScreen.m[4] = k;
  toScreen.m[5] = (h - cam.y * k) / 2;
  const Homography full = toScreen * t.pose() * fromTex;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  const float pw = static_cast<float>(part.width()), ph = static_cast<float>(part.height());
  for (Vector2 c : {Vector2{0, 0}, Vector2{pw, 0}, Vector2{pw, ph}, Vector2{0, ph}}) {
    const Vector2 sc = full.Apply(c);
    x0 = std::min(x0, sc.x);
    y0 = std::min(y0, sc.y);
    x1 = std::max(x1, sc.x);
    y1 = std::max(y1, sc.y);
  }
  const Box roi = Clamp({static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1},
                        Screen::width, Screen::height);
  if (roi.width() <= 0 || roi.height() <= 0) return;
  Homography shift;
  // Moves the target box to the origin, since warped_ holds only that box. Just the offsets are
  // set, which relies on a new Homography being the identity.
  shift.m[2] = static_cast<float>(-roi.x0);
  shift.m[5] = static_cast<float>(-roi.y0);
  const Homography m = shift * full;
  double md[9];
  for (int i = 0; i < 9; ++i) md[i] = m.m[i];
  const int rw = roi.width(), rh = roi.height();
  warped_.resize(static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4);
  vision->Warp(page.pixels.data(), part.width(), part.height(), part.width() * 4, warped_.data(), rw, rh, rw * 4, md);
  // The texture was drawn onto clear black, so its colours are multiplied by
  // their alpha; blending onto the screen wants them plain.
  for (size_t i = 0; i < warped_.size(); i += 4) {
    uint8_t* p = &warped_[i];
    const int a = p[3];
    // An alpha of 0 would divide by zero, and 255 changes nothing. For a = 128 a stored 64 becomes
    // 127; the cap at 255 catches colours that are above their alpha.
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, p[c] * 255 / a));
  }
  if (!screenPart_ || partW_ < rw || partH_ < rh) {
    if (screenPart_) SDL_DestroyTexture(screenPart_);
    // Each side only grows: with 300 by 100 at hand, a need for 200 by 150 makes 300 by 150.
    partW_ = std::max(partW_, rw);
    partH_ = std::max(partH_, rh);
    screenPart_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, partW_, partH_);
  }
  if (!screenPart_) return;
  const SDL_Rect used{0, 0, rw, rh};
  SDL_UpdateTexture(screenPart_, &used, warped_.data(), rw * 4);
  SDL_SetTextureBlendMode(screenPart_, SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{roi.x0, roi.y0, rw, rh};
  SDL_RenderCopy(renderer_, screenPart_, &used, &dst);
}

PagePainter::~PagePainter() {
  if (camera_) SDL_DestroyTexture(camera_);
  if (screenPart_) SDL_DestroyTexture(screenPart_);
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
    // Four bytes a pixel, as the screen has them: scaling then needs no
    // conversion of every pixel of every frame.
    camera_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pic.width, pic.height);
    cameraW_ = pic.width;
    cameraH_ = pic.height;
    // The new texture is empty, so the serial is reset to make the test below upload a picture;
    // this counts on pictures not using serial 0.
    serial_ = 0;
  }
  if (!camera_) return;
  if (pic.serial != serial_) {
    // ARGB8888 is B, G, R, A in memory.
    cameraPixels_.resize(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    for (int y = 0; y < pic.height; ++y) {
      const unsigned char* in = pic.bgr + static_cast<size_t>(y) * static_cast<size_t>(pic.stride);
      uint8_t* out = &cameraPixels_[static_cast<size_t>(y) * static_cast<size_t>(pic.width) * 4];
      for (int x = 0; x < pic.width; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
      }
    }
    SDL_UpdateTexture(camera_, nullptr, cameraPixels_.data(), pic.width * 4);
    serial_ = pic.serial;
  }
  const Vector2 a = bt.CameraToScreen({0, 0}), b = bt.CameraToScreen({static_cast<float>(pic.width), static_cast<float>(pic.height)});
  const float h = static_cast<float>(Screen::height);
  const SDL_FRect dst{a.x, h - a.y, b.x - a.x, a.y - b.y};
  SDL_SetTextureBlendMode(camera_, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, camera_, nullptr, &dst);
}

// Finds a target's entry by its address or adds one, and marks it used so that Draw keeps it. The
// texture may be larger than asked, so callers have to limit themselves to the part they fill.
// Don't hold the reference across another call, which may add an entry.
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
    it->drawn = false;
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
  // In steps of 64 screen pixels, so a page moving a little keeps its
  // texture as drawn.
  const float onScreen = std::ceil(std::max(maxX - minX, maxY - minY) / 64) * 64;
  const float longSide = std::max(t.size.x, t.size.y);
  // A 200 by 100 page spanning 300 screen pixels has onScreen rounded up to 320, so px is 1.6 if
  // kMaxTexture allows it.
  const float px = std::clamp(onScreen, 64.0f, static_cast<float>(kMaxTexture)) / longSide;  // pixels per page unit
  // Sizes round up to 64 so a page moving a little keeps its texture.
  const int w = (static_cast<int>(std::ceil(t.size.x * px)) + 63) / 64 * 64;
  // In that example texH is 160 and h is 192: the 32 rows left over hold no content and must be
  // kept out of the copies to the screen.
  const int h = (static_cast<int>(std::ceil(t.size.y * px)) + 63) / 64 * 64;
  Page& page = PageFor(t, w, h);
  if (!page.texture) return;
  const float texW = t.size.x * px, texH = t.size.y * px;

  if (bt.simulated() && !t.picture.empty() && !page.picture) {
    std::string error;
    page.picture = Assets::Load<Sprite>(t.picture, error);
  }
  // Must come before the drawing below: the key, the redraw and the search for covered areas all
  // read items_.
  DrawList::BuildSurface(t.gameObject(), items_);
  // px is part of the key because the scale can change while the rounded w and h do not, and the
  // old drawing would then have the wrong size.
  const uint64_t key = Painter::ItemsKey(items_) ^ (static_cast<uint64_t>(w) << 48) ^ (static_cast<uint64_t>(h) << 32) ^
                       static_cast<uint64_t>(std::lround(px * 4096)) ^
                       (bt.simulated() && page.picture ? 0x9e3779b97f4a7c15ull : 0);
  if (!page.drawn || page.contentKey != key) {
    RedrawTexture(painter, t, page, px, texW, texH);
    page.contentKey = key;
    page.drawn = true;
    // The CPU copy of the old drawing is stale now; clearing this makes WarpOnCpu read the texture
    // again.
    page.readBack = false;
  }
  DrawOnScreen(t, page, px, texW, texH);
}

void PagePainter::RedrawTexture(Painter& painter, const ImageTarget& t, Page& page, float px, float texW, float texH) {
  BookTracking& bt = BookTracking::Get();
  painter.CountPageDraw();
  SDL_SetRenderTarget(renderer_, page.texture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  if (bt.simulated() && !t.picture.empty()) {
    if (page.picture) {
      const PictureCache::Entry& e = painter.pictures().Get(page.picture);
      if (e.texture) {
        const SDL_FRect dst{0, 0, texW, texH};
        // These settings stay with a texture, and this one comes from the painter's picture cache,
        // so each is set before the copy.
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(e.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(e.texture, 255);
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
      }
    }
  }
  // Page units (origin at the centre, y up) -> texture pixels, y up.
  const Matrix4 toPixels = Matrix4::TRS({texW / 2, texH / 2, 0}, {0, 0, 0}, {px, px, 1});
  // At 1.6 pixels per unit, toPixels takes the corner (-100, 50) of a 200 by 100 page to (0, 160),
  // the top of the used area rather than of the whole texture, so the height passed is texH.
  painter.DrawItems(items_, toPixels, texH, px);
  SDL_SetRenderTarget(renderer_, nullptr);
}

void PagePainter::DrawOnScreen(const ImageTarget& t, Page& page, float px, float texW, float texH) {
  BookTracking& bt = BookTracking::Get();
  SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
  const Homography& pose = t.pose();
  // m[6] and m[7] carry perspective, m[1] and m[3] rotation and shear. With all four at 0 only
  // scaling and shifting remain, so a rectangle stays a rectangle.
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
  if (software_) {
    WarpOnCpu(t, page, px, texW, texH);
    return;
  }
  // The texture on screen: a grid of triangles through the pose.
  constexpr int n = kMeshCells;
  // A triangle maps its texture without perspective, so one pair over a tilted page would bend the
  // content; a grid of small cells keeps the error small.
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
  // Only cells under some content: the rest of the texture is clear, and
  // the software renderer pays for every pixel a triangle covers.
  bool used[n * n] = {};
  const bool whole = bt.simulated() && page.picture;
  for (const DrawItem& d : items_) {
    const RectTransform* rt = d.graphic ? d.graphic->rectTransform() : nullptr;
    if (!rt || d.alpha <= 0.5f / 255) continue;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // Page units -> cell columns (from the left) and rows (from the top).
    const int i0 = std::clamp(static_cast<int>(std::floor((x0 / t.size.x + 0.5f) * n)), 0, n - 1);
    const int i1 = std::clamp(static_cast<int>(std::floor((x1 / t.size.x + 0.5f) * n)), 0, n - 1);
    const int j0 = std::clamp(static_cast<int>(std::floor((0.5f - y1 / t.size.y) * n)), 0, n - 1);
    const int j1 = std::clamp(static_cast<int>(std::floor((0.5f - y0 / t.size.y) * n)), 0, n - 1);
    // Clamping puts an item that lies off the page into an edge cell, so it is dropped here before
    // it marks one.
    if (x1 < -t.size.x / 2 || x0 > t.size.x / 2 || y1 < -t.size.y / 2 || y0 > t.size.y / 2) continue;
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) used[j * n + i] = true;
  }
  indices_.clear();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (!whole && !used[j * n + i]) continue;
      // a and b are the cell's upper corners, c and d the lower ones; the two triangles share the
      // edge from a to d. With n at 8, cell i = 2, j = 1 has corners 11, 12, 20 and 21.
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      indices_.insert(indices_.end(), {a, b, d, a, d, c});
    }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, page.texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void PagePainter::Draw(Painter& painter) {
  BookTracking& bt = BookTracking::Get();
  if (bt.cameraBackground) Camera();
  // PageFor sets the mark again for each page drawn this time; what is left unmarked is freed
  // below.
  for (Page& p : pages_) p.used = false;
  for (const ImageTarget* t : bt.targets())
    if (t->found() && t->gameObject()->ActiveInHierarchy()) DrawPage(painter, *t);
  // Textures of pages that went out of view or away are kept only while used.
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->used) {
      ++it;
      continue;
    }
    // Erasing the entry does not free the texture, so that comes first. A page that returns later
    // gets a new entry and is drawn afresh.
    if (it->texture) SDL_DestroyTexture(it->texture);
    it = pages_.erase(it);
  }
}

}  // namespace ds

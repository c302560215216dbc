/*
 * Converts between SDL surfaces and float canvases whose colour is premultiplied by alpha. Reading
 * goes through a temporary RGBA32 copy, so the loops can rely on four bytes per pixel in R, G, B,
 * A order. Writing divides the alpha back out, fills in colour under transparent pixels and only
 * then encodes the PNG.
 */
#include "surface_io.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <stdexcept>

namespace tools {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Clamps before scaling, so the cast cannot wrap; fmax also turns NaN into 0. Rounds to nearest:
// 0.5 gives 127.5, stored as 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

// Grows the colour of visible pixels into the transparent ones around them,
// a few pixels deep; pixels further out keep the mean visible colour.
void BleedColours(SDL_Surface* surface) {
  constexpr int kPasses = 6;
  const int w = surface->w;
  const int h = surface->h;
  auto pixel = [surface](int x, int y) {
    // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
    return static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + x * 4;
  };
  std::vector<char> known(static_cast<size_t>(w) * h);
  double sum[3] = {0, 0, 0};
  size_t visible = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Uint8* p = pixel(x, y);
      known[static_cast<size_t>(y) * w + x] = p[3] != 0;
      if (p[3] == 0) continue;
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++visible;
    }
  }
  // Without a visible pixel there is no mean, and the division below would be by zero.
  if (visible == 0) return;
  Uint8 mean[3];
  for (int c = 0; c < 3; ++c) mean[c] = static_cast<Uint8>(std::lround(sum[c] / static_cast<double>(visible)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!known[static_cast<size_t>(y) * w + x]) std::copy(mean, mean + 3, pixel(x, y));
    }
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    // New pixels are marked in a copy, so they feed their neighbours only from the next pass on.
    // Each pass thus grows the colour by one pixel, whatever the scan order.
    std::vector<char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<size_t>(y) * w + x]) continue;
        int total[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[static_cast<size_t>(ny) * w + nx]) continue;
            const Uint8* q = pixel(nx, ny);
            for (int c = 0; c < 3; ++c) total[c] += q[c];
            ++count;
          }
        }
        if (count == 0) continue;
        Uint8* p = pixel(x, y);
        // Adding half the count rounds to nearest: a total of 5 over 2 neighbours gives 3. Alpha
        // is left alone, so the pixel stays transparent.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>((total[c] + count / 2) / count);
        next[static_cast<size_t>(y) * w + x] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace

Canvas CanvasFromSurface(SDL_Surface* surface) {
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  if (!rgba) throw std::runtime_error(std::string("cannot convert surface: ") + SDL_GetError());
  Canvas canvas(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* in = row + x * 4;
      const float a = static_cast<float>(in[3]) / 255.0f;
      float* out = canvas.At(x, y);
      // Premultiplies: a byte of 255 at alpha 51 becomes 1.0 * 0.2 = 0.2.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(in[c]) / 255.0f * a;
      out[3] = a;
    }
  }
  return canvas;
}

void SavePng(const Canvas& canvas, const std::string& path) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32, SDL_PIXELFORMAT_RGBA32),
                     &SDL_FreeSurface);
  if (!surface) throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
  for (int y = 0; y < canvas.Height(); ++y) {
    Uint8* row = static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < canvas.Width(); ++x) {
      const float* in = canvas.At(x, y);
      Uint8* out = row + x * 4;
      const Uint8 alpha = ToByte(in[3]);
      // Tests the rounded alpha, which rules out dividing by zero and treats a faint 0.001 as
      // fully transparent, just as BleedColours will see it.
      for (int c = 0; c < 3; ++c) out[c] = alpha == 0 ? 0 : ToByte(in[c] / in[3]);
      out[3] = alpha;
    }
  }
  // Needs every alpha byte in place, since alpha decides which pixels are sources and which get
  // filled.
  BleedColours(surface.get());
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
  }
}

}  // namespace tools

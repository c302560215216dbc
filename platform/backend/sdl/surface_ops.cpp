/*
 * Makes, converts, blends and scales 32-bit pictures by working on their pixels directly. Row
 * gives the loops a line of pixels with alpha in the top byte, then red, green and blue, so they
 * only work on ARGB8888. BlendOver converts a source in another format and Opaque answers false
 * for one, but BlendOver's target and ScaleArea's source must already be ARGB8888. The caller
 * frees the surfaces returned here.
 */
#include "platform/backend/sdl/surface_ops.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ds::surface {
namespace {

uint32_t* Row(SDL_Surface* s, int y) {
  // The pitch counts bytes and may exceed width * 4, so the step is made on a byte pointer before
  // the cast.
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

}  // namespace

SDL_Surface* MakeArgb(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
  return s;
}

SDL_Surface* ToArgb(SDL_Surface* src) {
  // A source that is ARGB8888 already is copied too, so the result is a separate surface to free.
  return src ? SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
}

void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  if (!src || !dst) return;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_Surface* argb = ToArgb(src)) {
      BlendOver(argb, dst, x, y);
      SDL_FreeSurface(argb);
    }
    return;
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  // The part of the source that lands on the target: x = -3 starts at column 3, and a source 10
  // wide at x = 95 on a target 100 wide stops at column 5. Without overlap the loops do not run.
  const int y0 = std::max(0, -y), y1 = std::min(src->h, dst->h - y);
  const int x0 = std::max(0, -x), x1 = std::min(src->w, dst->w - x);
  for (int sy = y0; sy < y1; ++sy) {
    const uint32_t* s = Row(src, sy);
    uint32_t* d = Row(dst, sy + y) + x;
    for (int sx = x0; sx < x1; ++sx) {
      const uint32_t sp = s[sx];
      const uint32_t sa = sp >> 24;
      if (sa == 0) continue;
      const uint32_t dp = d[sx];
      const uint32_t da = dp >> 24;
      if (sa == 255 || da == 0) {
        d[sx] = sp;
        continue;
      }
      // out = src + dst * (1 - srcA), in straight alpha
      const uint32_t oa255 = sa * 255 + da * (255 - sa);  // alpha * 255
      uint32_t out = (oa255 / 255) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        // Each colour counts by its share of the resulting alpha. White at alpha 128 over black at
        // 128: oa255 = 32640 + 16256 = 48896, so the alpha is 191 and the colour 255 * 128 * 255 /
        // 48896 = 170.
        const uint32_t c = (sc * sa * 255 + dc * da * (255 - sa)) / oa255;
        out |= std::min<uint32_t>(c, 255) << shift;
      }
      d[sx] = out;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
}

SDL_Surface* ScaleArea(SDL_Surface* src, int width, int height) {
  if (!src || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* out = MakeArgb(width, height);
  if (!out) return nullptr;
  SDL_LockSurface(src);
  // Source pixels per target pixel: 3 columns shrunk to 2 give fx = 1.5, so the first target pixel
  // takes all of column 0 and half of column 1.
  const double fx = static_cast<double>(src->w) / width, fy = static_cast<double>(src->h) / height;
  std::vector<double> acc(4);
  for (int y = 0; y < height; ++y) {
    const double sy0 = y * fy, sy1 = (y + 1) * fy;
    uint32_t* d = Row(out, y);
    for (int x = 0; x < width; ++x) {
      const double sx0 = x * fx, sx1 = (x + 1) * fx;
      std::fill(acc.begin(), acc.end(), 0.0);
      double area = 0;
      // Adding 0.999999 before the cast rounds the end up, so a partly covered last row is
      // included: 1.5 gives 2, while a whole 3 stays 3.
      for (int yy = static_cast<int>(sy0); yy < std::min<int>(src->h, static_cast<int>(sy1 + 0.999999)); ++yy) {
        const double wy = std::min<double>(yy + 1, sy1) - std::max<double>(yy, sy0);
        if (wy <= 0) continue;
        const uint32_t* s = Row(src, yy);
        for (int xx = static_cast<int>(sx0); xx < std::min<int>(src->w, static_cast<int>(sx1 + 0.999999)); ++xx) {
          const double wx = std::min<double>(xx + 1, sx1) - std::max<double>(xx, sx0);
          if (wx <= 0) continue;
          const double w = wx * wy;
          const uint32_t p = s[xx];
          const double a = (p >> 24) / 255.0;
          // Colours are summed times alpha and divided by acc[0] at the end, so clear pixels do
          // not pull the average towards black.
          acc[0] += a * w;
          acc[1] += ((p >> 16) & 0xFF) * a * w;
          acc[2] += ((p >> 8) & 0xFF) * a * w;
          acc[3] += (p & 0xFF) * a * w;
          area += w;
        }
      }
      if (area <= 0 || acc[0] <= 0) {
        d[x] = 0;
        continue;
      }
      const auto c = [&](double v) { return static_cast<uint32_t>(std::clamp(v / acc[0] + 0.5, 0.0, 255.0)); };
      const uint32_t a = static_cast<uint32_t>(std::clamp(acc[0] / area * 255.0 + 0.5, 0.0, 255.0));
      d[x] = a << 24 | c(acc[1]) << 16 | c(acc[2]) << 8 | c(acc[3]);
    }
  }
  SDL_UnlockSurface(src);
  return out;
}

bool Opaque(SDL_Surface* s) {
  // Null or another format also gives false, so false does not prove there is a see-through pixel.
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const uint32_t* r = Row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((r[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace ds::surface

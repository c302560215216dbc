/*
 * Produces pictures of the frame along two paths that meet in WritePng: one draws with a software
 * renderer into a surface kept between calls, the other reads pixels back from a given renderer.
 * Failures return false or null and put the reason in the error string.
 */
#include "platform/backend/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/backend/sdl/painter.h"
#include "platform/ui/screen.h"

namespace ds {
namespace {

struct OffscreenTarget {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  ~OffscreenTarget() { Free(); }
  // The order matters: the painter's textures belong to the renderer, and the renderer draws into
  // the surface. Nulling the pointers lets Free run twice and lets Ready build everything anew.
  void Free() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    renderer = nullptr;
    target = nullptr;
  }
  bool Ready(std::string& error) {
    const int w = Screen::width, h = Screen::height;
    if (target && target->w == w && target->h == h) return true;
    // A new size needs a new target; the caches go with the renderer.
    Free();
    target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target) renderer = SDL_CreateSoftwareRenderer(target);
    // Covers both failures, since the renderer is still null when the surface could not be
    // created.
    if (!renderer) {
      error = std::string("cannot draw off screen: ") + SDL_GetError();
      Free();
      return false;
    }
    painter = std::make_unique<Painter>(renderer);
    return true;
  }
};

// Created on first use; after Release the object remains, empty, and the next shot fills it again.
OffscreenTarget& Shared() {
  static OffscreenTarget o;
  return o;
}

}  // namespace

Painter* Screenshot::OffscreenPainter() { return Shared().painter.get(); }

void Screenshot::Release() { Shared().Free(); }

SDL_Surface* Screenshot::DrawOffscreen(std::string& error) {
  OffscreenTarget& o = Shared();
  if (!o.Ready(error)) return nullptr;
  o.painter->Draw();
  // SDL may queue draw commands; presenting flushes them into the surface before it is copied.
  SDL_RenderPresent(o.renderer);
  // A copy, because the next shot draws over the shared surface and a size change frees it.
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(o.target, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copy) error = std::string("cannot copy the frame: ") + SDL_GetError();
  return copy;
}

bool Screenshot::Offscreen(const std::string& file, std::string& error) {
  SDL_Surface* s = DrawOffscreen(error);
  if (!s) return false;
  const bool ok = WritePng(s, file, error);
  SDL_FreeSurface(s);
  return ok;
}

SDL_Surface* Screenshot::Read(SDL_Renderer* renderer, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("cannot read the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // The null test comes first so that a failed allocation never reaches the pixel pointer; both
  // failures share the cleanup.
  if (!s || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    error = std::string("cannot read the window: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Screenshot::FromRenderer(SDL_Renderer* renderer, const std::string& file, std::string& error) {
  SDL_Surface* s = Read(renderer, error);
  if (!s) return false;
  const bool ok = WritePng(s, file, error);
  SDL_FreeSurface(s);
  return ok;
}

bool Screenshot::WritePng(SDL_Surface* picture, const std::string& file, std::string& error) {
  // Screenshots are opaque: the bars and the background fill every pixel.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
  const int rc = rgb ? IMG_SavePNG(rgb, file.c_str()) : -1;
  if (rgb) SDL_FreeSurface(rgb);
  if (rc != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ds

#pragma once
// PNG pictures of the current frame. Offscreen draws it with the software
// renderer into a picture of Screen::width x Screen::height, with no window
// and no display; FromRenderer reads back what a window's renderer shows.
// Both draw through the same Painter.
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace ds {

class Painter;

class Screenshot {
 public:
  // Draws the frame off screen and writes it; false with `error`.
  static bool Offscreen(const std::string& file, std::string& error);
  // The painter used by Offscreen (kept between shots so its caches
  // survive); null before the first shot.
  static Painter* OffscreenPainter();
  // Frees the off-screen picture, renderer and caches.
  static void Release();
  // Reads the renderer's output into a new ARGB picture; null with `error`.
  static SDL_Surface* Read(SDL_Renderer* renderer, std::string& error);
  static bool FromRenderer(SDL_Renderer* renderer, const std::string& file, std::string& error);
  // Draws the current frame off screen and returns the picture (the caller
  // frees it); null with `error`.
  static SDL_Surface* DrawOffscreen(std::string& error);
  static bool WritePng(SDL_Surface* picture, const std::string& file, std::string& error);
};

}  // namespace ds

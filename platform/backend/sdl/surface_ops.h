#pragma once
// Pixel work on ARGB8888 pictures with straight (not premultiplied) alpha,
// where SDL's own blits would darken the edges of text drawn onto a clear
// picture.
struct SDL_Surface;

namespace ds::surface {

// A clear ARGB8888 picture; null when it cannot be made.
SDL_Surface* MakeArgb(int width, int height);
// Converts to ARGB8888 (a new picture, the input stays); null on failure.
SDL_Surface* ToArgb(SDL_Surface* src);
// Puts `src` over `dst` at (x, y) with proper alpha compositing, clipped.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y);
// A new picture of the given size, each pixel the alpha-weighted average of
// the source area it covers (for shrinking emoji without ragged edges).
SDL_Surface* ScaleArea(SDL_Surface* src, int width, int height);
// Every pixel fully opaque.
bool Opaque(SDL_Surface* argb);

}  // namespace ds::surface

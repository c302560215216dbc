#pragma once

#include <string>

#include <SDL.h>

#include "canvas.h"

namespace tools {

// An SDL surface (any format) as a premultiplied canvas.
Canvas CanvasFromSurface(SDL_Surface* surface);

// Writes the canvas as an 8-bit RGBA PNG. Fully transparent pixels take the
// colour of the visible pixels next to them, so a renderer that filters
// across an edge blends towards the picture's own edge colour, not black.
// Throws on failure.
void SavePng(const Canvas& canvas, const std::string& path);

}  // namespace tools

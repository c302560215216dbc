#include "platform/vision/picture_decode.h"

#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include <opencv2/imgproc.hpp>

namespace ds {

void PrepareDecoders() {
  // Camera frames are decoded on the tracker's thread while the window's
  // pictures are on the main one; each format's decoder is set up by its
  // first use, which must not race.
  static const int ready = IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  (void)ready;
}

cv::Mat DecodePicture(const void* bytes, size_t size, bool grey, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  SDL_Surface* bgr = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_BGR24, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (!bgr) {
    error = IMG_GetError();
    return {};
  }
  cv::Mat out;
  const cv::Mat view(bgr->h, bgr->w, CV_8UC3, bgr->pixels, static_cast<size_t>(bgr->pitch));
  if (grey) cv::cvtColor(view, out, cv::COLOR_BGR2GRAY);
  else view.copyTo(out);
  SDL_FreeSurface(bgr);
  return out;
}

cv::Mat ReadPictureFile(const std::string& file, bool grey, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file;
    return {};
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePicture(bytes.data(), bytes.size(), grey, error);
}

}  // namespace ds

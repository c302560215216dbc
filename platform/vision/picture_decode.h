#pragma once
// Pictures (PNG, JPEG) decoded by SDL_image, as every other picture of the
// app is: the image library's own decoders would bring a hundred more
// libraries for this one call.
#include <string>

#include <opencv2/core.hpp>

namespace ds {

// Sets up the decoders once; call it on one thread before decoding on others.
void PrepareDecoders();
// BGR (or grey when `grey`); empty with `error` when the bytes are no picture.
cv::Mat DecodePicture(const void* bytes, size_t size, bool grey, std::string& error);
cv::Mat ReadPictureFile(const std::string& file, bool grey, std::string& error);

}  // namespace ds

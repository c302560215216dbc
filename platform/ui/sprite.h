#pragma once
// A picture file (PNG) of the content. Only its size is read here,
// from the file header; the front end loads the pixels when it draws and may
// keep its texture in `backendData`.
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/content_stream.h"

namespace ds {

struct Sprite : Asset {
  int width = 0;
  int height = 0;
  std::shared_ptr<void> backendData;

  // Reads the size from a PNG file's header; false with `error` (naming the
  // file as `shown`) when it is not a PNG picture.
  static bool ReadPngSize(ContentStream& in, const std::string& shown, int& width, int& height, std::string& error);
};

}  // namespace ds

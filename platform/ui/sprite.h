#pragma once
// A picture file (PNG) under the content folder. Only its size is read here,
// from the file header; the front end loads the pixels when it draws and may
// keep its texture in `backendData`.
#include <memory>
#include <string>

#include "platform/core/asset.h"

namespace ds {

struct Sprite : Asset {
  int width = 0;
  int height = 0;
  std::shared_ptr<void> backendData;

  // Reads the size from a PNG file; false with `error` when it is missing or
  // not a PNG picture.
  static bool ReadPngSize(const std::string& file, int& width, int& height, std::string& error);
};

}  // namespace ds

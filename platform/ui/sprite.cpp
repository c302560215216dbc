/*
 * Registers the loader that makes a Sprite from a path by reading just the 24 bytes of PNG header
 * that hold the width and height. A failure returns a null asset and leaves a message in `error`
 * that names the file by its shown path.
 */
#include "platform/ui/sprite.h"

#include <cstdint>
#include <cstring>

#include "platform/core/content_reader.h"

namespace ds {
namespace {

uint32_t BigEndian(const unsigned char* p) {
  // Each byte is widened before its shift, so a high top byte never shifts into a signed int's
  // sign bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::shared_ptr<Asset> LoadSprite(const std::string& path, std::string& error) {
  auto s = std::make_shared<Sprite>();
  const std::string shown = ContentReader::Shown(path);
  std::string why;
  auto in = ContentReader::Open(path, why);
  if (!in) {
    error = "no picture file '" + shown + "'";
    return nullptr;
  }
  if (!Sprite::ReadPngSize(*in, shown, s->width, s->height, error)) return nullptr;
  return s;
}

const bool registered = [] {
  Assets::SetLoader(typeid(Sprite), LoadSprite);
  return true;
}();

}  // namespace

bool Sprite::ReadPngSize(ContentStream& in, const std::string& file, int& width, int& height, std::string& error) {
  // Signature (8), then the IHDR chunk: length (4), "IHDR", width, height.
  unsigned char head[24] = {};
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.Read(head, sizeof head) != sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0) {
    error = "'" + file + "' is not a PNG picture";
    return false;
  }
  const uint32_t w = BigEndian(head + 16), h = BigEndian(head + 20);
  // The cap of 16,777,216 a side keeps both casts below within int. On failure width and height
  // stay as they were.
  if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) {
    error = "'" + file + "' is a damaged PNG picture (size " + std::to_string(w) + "x" + std::to_string(h) + ")";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace ds

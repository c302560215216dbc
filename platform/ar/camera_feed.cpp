/*
 * Checks camera images from a producer, converts them to upright BGR and hands the newest to a
 * reader. Push validates the layout first, because the converters index the planes without bounds
 * checks, then converts outside the lock and publishes by swapping. Buffers circulate between
 * spare_, ready_ and the reader's frame, so a steady stream of one size needs no new memory once
 * they have grown. The mutex guards these along with the serial and the failure text, and the
 * condition variable wakes a waiting reader on a new frame or a failure.
 */
#include "platform/ar/camera_feed.h"

#include <chrono>
#include <utility>

namespace ds {
namespace {

bool IsYuv(PixelFormat f) { return f != PixelFormat::Rgba && f != PixelFormat::Bgra; }

std::string Name(const CameraImage& im, int plane) {
  if (!IsYuv(im.format)) return im.format == PixelFormat::Rgba ? "RGBA" : "BGRA";
  static const char* const names[] = {"Y", "U", "V"};
  return names[plane];
}

// `cols` samples of `sampleBytes` in each of `rows` rows.
bool CheckPlane(const FramePlane& p, const std::string& name, int cols, int rows, int sampleBytes, std::string& why) {
  if (!p.data) {
    why = "the " + name + " plane has no data";
    return false;
  }
  // Also refuses zero and negative strides, which the sums below could not handle.
  if (p.pixelStride < sampleBytes) {
    why = "the " + name + " plane's pixel stride " + std::to_string(p.pixelStride) + " is under " +
          std::to_string(sampleBytes);
    return false;
  }
  // The last sample needs no padding after it. For 640 x 480 NV21 a chroma row needs 319 * 2 + 1 =
  // 639 bytes and the plane 239 * 640 + 639 = 153599, exactly what is left for U, which starts one
  // byte into the 153600 chroma bytes.
  const int64_t rowBytes = int64_t{cols - 1} * p.pixelStride + sampleBytes;
  if (p.rowStride < rowBytes) {
    why = "the " + name + " plane's row stride " + std::to_string(p.rowStride) + " is under the " +
          std::to_string(rowBytes) + " bytes of a row";
    return false;
  }
  const int64_t needed = int64_t{rows - 1} * p.rowStride + rowBytes;
  if (static_cast<int64_t>(p.size) < needed) {
    why = "the " + name + " plane holds " + std::to_string(p.size) + " bytes, " + std::to_string(needed) + " needed";
    return false;
  }
  return true;
}

bool Check(const CameraImage& im, std::string& why) {
  const std::string size = std::to_string(im.width) + "x" + std::to_string(im.height);
  if (im.width < 1 || im.height < 1 || im.width > CameraFeed::kMaxSide || im.height > CameraFeed::kMaxSide) {
    why = "a frame of " + size + " pixels (1 to " + std::to_string(CameraFeed::kMaxSide) + " a side)";
    return false;
  }
  // Place() treats an unknown angle as no turn, so other values have to be stopped here.
  if (im.rotation != 0 && im.rotation != 90 && im.rotation != 180 && im.rotation != 270) {
    why = "a turn of " + std::to_string(im.rotation) + " degrees (0, 90, 180 or 270)";
    return false;
  }
  std::string fault;
  if (!IsYuv(im.format)) {
    if (CheckPlane(im.planes[0], Name(im, 0), im.width, im.height, 4, fault)) return true;
  } else {
    // Rounded up for odd sides: a width of 5 has 3 chroma columns, since x / 2 reaches 2.
    const int cw = (im.width + 1) / 2, ch = (im.height + 1) / 2;
    if (CheckPlane(im.planes[0], "Y", im.width, im.height, 1, fault) &&
        CheckPlane(im.planes[1], "U", cw, ch, 1, fault) && CheckPlane(im.planes[2], "V", cw, ch, 1, fault))
      return true;
  }
  why = "a " + size + " frame: " + fault;
  return false;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Where pixel (x, y) of a w x h source lands in the turned picture: base + x*dx + y*dy.
struct Placement {
  // Counted in pixels, not bytes; the converters multiply by 3.
  int64_t base, dx, dy;
};
Placement Place(int w, int h, int rotation) {
  switch (rotation) {
    // A 3 x 2 source turned by 90 becomes 2 wide and 3 high: pixel (0, 0) goes to index 1, the top
    // right, and (2, 1) to 1 + 2 * 2 - 1 = 4, the bottom left.
    case 90: return {h - 1, h, -1};
    case 180: return {int64_t{h - 1} * w + w - 1, -1, -w};
    case 270: return {int64_t{w - 1} * h, -h, 1};
    default: return {0, 1, w};
  }
}

// Full-range BT.601, as camera frames carry it; 16.16 fixed point.
void ConvertYuv(const CameraImage& im, uint8_t* out, Placement at) {
  const FramePlane &Y = im.planes[0], &U = im.planes[1], &V = im.planes[2];
  for (int y = 0; y < im.height; ++y) {
    const uint8_t* yr = Y.data + int64_t{y} * Y.rowStride;
    // One chroma row serves two rows of Y, and one chroma sample two columns.
    const uint8_t* ur = U.data + int64_t{y / 2} * U.rowStride;
    const uint8_t* vr = V.data + int64_t{y / 2} * V.rowStride;
    int64_t o = at.base + y * at.dy;
    for (int x = 0; x < im.width; ++x, o += at.dx) {
      const int l = yr[int64_t{x} * Y.pixelStride] << 16;
      const int u = ur[int64_t{x / 2} * U.pixelStride] - 128, v = vr[int64_t{x / 2} * V.pixelStride] - 128;
      uint8_t* p = out + o * 3;
      // Written as B, G, R; adding 32768, half of 65536, rounds to nearest. With Y = 100 and V =
      // 200, v is 72 and red is (6553600 + 6615432 + 32768) >> 16 = 201.
      p[0] = Clamp((l + 116130 * u + 32768) >> 16);
      p[1] = Clamp((l - 22554 * u - 46802 * v + 32768) >> 16);
      p[2] = Clamp((l + 91881 * v + 32768) >> 16);
    }
  }
}

void ConvertPacked(const CameraImage& im, uint8_t* out, Placement at) {
  const FramePlane& P = im.planes[0];
  const bool rgba = im.format == PixelFormat::Rgba;
  for (int y = 0; y < im.height; ++y) {
    const uint8_t* row = P.data + int64_t{y} * P.rowStride;
    int64_t o = at.base + y * at.dy;
    for (int x = 0; x < im.width; ++x, o += at.dx) {
      const uint8_t* s = row + int64_t{x} * P.pixelStride;
      uint8_t* p = out + o * 3;
      // Only the order of red and blue differs between the formats; the fourth byte is dropped.
      p[0] = rgba ? s[2] : s[0];
      p[1] = s[1];
      p[2] = rgba ? s[0] : s[2];
    }
  }
}

// A plane starting `offset` bytes into a buffer of `size` (empty past its end).
FramePlane At(const uint8_t* data, size_t size, size_t offset, int rowStride, int pixelStride) {
  if (!data) return {};
  // An offset past the end gives a plane of size 0, which CheckPlane refuses, where a plain
  // subtraction would wrap to a huge size.
  const size_t from = offset < size ? offset : size;
  return {data + from, size - from, rowStride, pixelStride};
}

}  // namespace

CameraImage CameraImage::InOneBuffer(PixelFormat format, const uint8_t* data, size_t size, int width, int height,
                                     int rowStride) {
  // The planes point into the caller's buffer, which must stay alive until Push returns.
  CameraImage im;
  im.format = format;
  im.width = width;
  im.height = height;
  if (width < 1 || height < 1) return im;  // refused by Push
  const size_t rows = static_cast<size_t>(height), chromaRows = (rows + 1) / 2;
  switch (format) {
    case PixelFormat::Rgba:
    case PixelFormat::Bgra: im.planes[0] = At(data, size, 0, rowStride ? rowStride : width * 4, 4); break;
    case PixelFormat::Yuv420: break;  // plane by plane only: refused by Push
    case PixelFormat::Nv21:
    case PixelFormat::Nv12: {
      const int rs = rowStride ? rowStride : width;
      const size_t chroma = static_cast<size_t>(rs) * rows;
      const bool vFirst = format == PixelFormat::Nv21;
      // For a packed 4 x 2 NV21 frame Y fills bytes 0 to 7, V starts at 8 and U at 9, each with a
      // step of 2.
      im.planes[0] = At(data, size, 0, rs, 1);
      im.planes[1] = At(data, size, chroma + (vFirst ? 1 : 0), rs, 2);
      im.planes[2] = At(data, size, chroma + (vFirst ? 0 : 1), rs, 2);
      break;
    }
    case PixelFormat::I420: {
      const int rs = rowStride ? rowStride : width, crs = (rs + 1) / 2;
      // A packed 5 x 3 frame has 15 bytes of Y, then chroma rows of 3 bytes, 2 per plane: U starts
      // at 15 and V at 21.
      const size_t u = static_cast<size_t>(rs) * rows, v = u + static_cast<size_t>(crs) * chromaRows;
      im.planes[0] = At(data, size, 0, rs, 1);
      im.planes[1] = At(data, size, u, crs, 1);
      im.planes[2] = At(data, size, v, crs, 1);
      break;
    }
  }
  return im;
}

bool CameraFeed::Push(const CameraImage& image, std::string& why) {
  if (!Check(image, why)) return false;
  std::vector<uint8_t> buffer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_.empty()) {
      why = "the camera failed already (" + failure_ + ")";
      return false;
    }
    // Taking the buffer out lets the conversion run unlocked. A second push at the same time finds
    // spare_ empty and allocates its own.
    buffer.swap(spare_);
  }
  const bool turned = image.rotation == 90 || image.rotation == 270;
  const int w = turned ? image.height : image.width, h = turned ? image.width : image.height;
  buffer.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  const Placement at = Place(image.width, image.height, image.rotation);
  if (IsYuv(image.format)) ConvertYuv(image, buffer.data(), at);
  else ConvertPacked(image, buffer.data(), at);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.bgr.swap(buffer);  // the frame nobody took, or the reader's last one
    ready_.width = w;
    ready_.height = h;
    // The first frame gets serial 1, so a reader starting at 0 accepts it.
    ready_.serial = ++serial_;
    spare_.swap(buffer);
  }
  arrived_.notify_all();
  return true;
}

void CameraFeed::Fail(const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first reason is kept. An empty one is replaced, because an empty failure_ means the
    // camera still works.
    if (failure_.empty()) failure_ = why.empty() ? "the camera stopped" : why;
    failed_ = true;
  }
  arrived_.notify_all();
}

std::string CameraFeed::failure() const {
  // The flag is set after the text, under the lock, so a reader that sees it finds the full
  // reason.
  if (!failed_) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

bool CameraFeed::Take(Frame& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ready_.serial <= out.serial || ready_.bgr.empty()) return false;
  // ready_ now holds the reader's old frame with its lower serial, so a second call returns false
  // until the next push.
  std::swap(out, ready_);
  return true;
}

void CameraFeed::WaitForFrame(uint64_t serial, int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Tests serial_ and not ready_.serial, which drops back when a frame is taken. After a failure
  // it returns at once, so the caller must check failure() to avoid spinning.
  arrived_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return serial_ > serial || !failure_.empty(); });
}

}  // namespace ds

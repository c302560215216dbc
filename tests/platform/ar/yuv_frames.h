#pragma once
// Camera images as a platform camera hands them over, made from a BGR
// picture: NV21, NV12, I420 (optionally with padded rows), three planes
// with strides, RGBA and BGRA. Full-range BT.601, as the feed reads it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/camera_feed.h"

namespace dstest {

struct EncodedImage {
  std::vector<uint8_t> bytes;
  ds::CameraImage image;
};

inline uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// `pad` extra bytes at the end of every row.
inline EncodedImage Encode(const cv::Mat& bgr, ds::PixelFormat f, int pad = 0) {
  const int w = bgr.cols, h = bgr.rows, cw = (w + 1) / 2, ch = (h + 1) / 2;
  EncodedImage e;
  auto at = [&](int x, int y) { return bgr.at<cv::Vec3b>(std::min(y, h - 1), std::min(x, w - 1)); };
  auto luma = [](cv::Vec3b p) { return Byte(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]); };
  auto chroma = [&](int cx, int cy, bool v) {  // the mean over the 2x2 block
    double sum = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const cv::Vec3b p = at(2 * cx + dx, 2 * cy + dy);
        sum += v ? 0.5 * p[2] - 0.418688 * p[1] - 0.081312 * p[0] : -0.168736 * p[2] - 0.331264 * p[1] + 0.5 * p[0];
      }
    return Byte(128 + sum / 4);
  };
  if (f == ds::PixelFormat::Rgba || f == ds::PixelFormat::Bgra) {
    const int rs = w * 4 + pad;
    e.bytes.assign(static_cast<size_t>(rs) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const cv::Vec3b p = at(x, y);
        uint8_t* d = &e.bytes[static_cast<size_t>(y) * rs + static_cast<size_t>(x) * 4];
        const bool rgba = f == ds::PixelFormat::Rgba;
        d[0] = rgba ? p[2] : p[0];
        d[1] = p[1];
        d[2] = rgba ? p[0] : p[2];
        d[3] = 255;
      }
    e.image = ds::CameraImage::InOneBuffer(f, e.bytes.data(), e.bytes.size(), w, h, pad ? rs : 0);
    return e;
  }
  // Y rows, then the chroma as the format lays it out.
  const int rs = w + pad;
  const bool planar = f == ds::PixelFormat::I420 || f == ds::PixelFormat::Yuv420;
  const int crs = planar ? (rs + 1) / 2 : rs;
  const size_t ySize = static_cast<size_t>(rs) * h, cSize = static_cast<size_t>(crs) * ch;
  e.bytes.assign(ySize + (planar ? 2 * cSize : cSize), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) e.bytes[static_cast<size_t>(y) * rs + x] = luma(at(x, y));
  for (int cy = 0; cy < ch; ++cy)
    for (int cx = 0; cx < cw; ++cx) {
      const uint8_t u = chroma(cx, cy, false), v = chroma(cx, cy, true);
      if (planar) {
        e.bytes[ySize + static_cast<size_t>(cy) * crs + cx] = u;
        e.bytes[ySize + cSize + static_cast<size_t>(cy) * crs + cx] = v;
      } else {
        uint8_t* d = &e.bytes[ySize + static_cast<size_t>(cy) * crs + static_cast<size_t>(cx) * 2];
        d[0] = f == ds::PixelFormat::Nv21 ? v : u;
        d[1] = f == ds::PixelFormat::Nv21 ? u : v;
      }
    }
  if (f == ds::PixelFormat::Yuv420) {
    // As a platform camera gives the three planes: each its own buffer part.
    e.image.format = f;
    e.image.width = w;
    e.image.height = h;
    e.image.planes[0] = {e.bytes.data(), ySize, rs, 1};
    e.image.planes[1] = {e.bytes.data() + ySize, cSize, crs, 1};
    e.image.planes[2] = {e.bytes.data() + ySize + cSize, cSize, crs, 1};
  } else {
    e.image = ds::CameraImage::InOneBuffer(f, e.bytes.data(), e.bytes.size(), w, h, pad ? rs : 0);
  }
  return e;
}

// Android's usual YUV_420_888: the U and V planes are views of one
// interleaved V,U buffer (pixel stride 2), rows padded.
inline EncodedImage EncodeInterleavedPlanes(const cv::Mat& bgr, int pad) {
  EncodedImage e = Encode(bgr, ds::PixelFormat::Nv21, pad);
  const int w = bgr.cols, h = bgr.rows, rs = w + pad;
  const size_t ySize = static_cast<size_t>(rs) * h, cSize = e.bytes.size() - ySize;
  e.image.format = ds::PixelFormat::Yuv420;
  e.image.planes[0] = {e.bytes.data(), ySize, rs, 1};
  e.image.planes[1] = {e.bytes.data() + ySize + 1, cSize - 1, rs, 2};
  e.image.planes[2] = {e.bytes.data() + ySize, cSize - 1, rs, 2};
  return e;
}

}  // namespace dstest

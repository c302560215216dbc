/*
 * Draws and composites pictures held as premultiplied float RGBA in one row-major array. Fills,
 * strokes and layered canvases all reach the pixels through Blend, which mixes in a source pixel
 * by a coverage factor. Shapes derive that coverage from a signed distance taken at the pixel
 * centre, so edges soften over one pixel. Resizing filters one axis at a time and clamps only at
 * the end. Resizing and mirroring return new canvases, while drawing and greying change this one.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance from p to a rounded box centred at the origin with half
// extents (hx, hy) and corner radius r; negative inside.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
  // Offsets are taken from the box shrunk by r; growing that box by r again gives the round
  // corners. With hx = 10 and r = 2, the point (9, 0) has qx = 1, so the result is 1 - 2 = -1, one
  // unit inside.
  const float qx = std::fabs(px) - (hx - r);
  const float qy = std::fabs(py) - (hy - r);
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance travelled clockwise along the centre line of a rounded box's
// band, from the left end of its top edge, to the point nearest p; also the
// whole length.
float PerimeterPosition(float px, float py, float hx, float hy, float r, float lineRadius, float& total) {
  const float ax = hx - r;
  const float ay = hy - r;
  // Arcs use the band's centre line, not the outer edge. With hx = 10, hy = 6, r = 2 and
  // lineRadius = 1.5, the straights are 16 and 8, each arc is about 2.36 and the total about 57.4.
  const float arc = lineRadius * std::numbers::pi_v<float> / 2.0f;
  const float top = 0.0f;
  const float topRight = top + 2.0f * ax;
  const float right = topRight + arc;
  const float bottomRight = right + 2.0f * ay;
  const float bottom = bottomRight + arc;
  const float bottomLeft = bottom + 2.0f * ax;
  const float left = bottomLeft + arc;
  const float topLeft = left + 2.0f * ay;
  total = topLeft + arc;
  if (std::fabs(px) <= ax) return py < 0.0f ? top + (px + ax) : bottom + (ax - px);
  if (std::fabs(py) <= ay) return px > 0.0f ? right + (py + ay) : left + (ay - py);
  const float pi = std::numbers::pi_v<float>;
  // With y downwards atan2 grows clockwise, so subtracting a corner's start angle gives the arc
  // travelled. The edge tests above have already returned, so in the last case py + ay is below
  // zero and atan2 cannot jump to +pi.
  if (px > 0.0f && py < 0.0f) return topRight + (std::atan2(py + ay, px - ax) + pi / 2.0f) * lineRadius;
  if (px > 0.0f) return bottomRight + std::atan2(py - ay, px - ax) * lineRadius;
  if (py > 0.0f) return bottomLeft + (std::atan2(py - ay, px + ax) - pi / 2.0f) * lineRadius;
  return topLeft + (std::atan2(py + ay, px + ax) + pi) * lineRadius;
}

float CatmullRom(float x) {
  x = std::fabs(x);
  if (x < 1.0f) return 1.5f * x * x * x - 2.5f * x * x + 1.0f;
  if (x < 2.0f) return -0.5f * x * x * x + 2.5f * x * x - 4.0f * x + 2.0f;
  return 0.0f;
}

struct Tap {
  int index;
  float weight;
};

// Filter taps for each output sample when resampling a line of srcLen
// samples to dstLen; the kernel widens when shrinking so nothing aliases.
std::vector<std::vector<Tap>> ResampleTaps(int srcLen, int dstLen) {
  std::vector<std::vector<Tap>> taps(dstLen);
  const float ratio = static_cast<float>(srcLen) / static_cast<float>(dstLen);
  // Shrinking 100 samples to 25 gives ratio 4 and support 8, so output 0, centred on 1.5, reads j
  // from -6 to 9. Enlarging keeps scale 1.
  const float scale = std::max(1.0f, ratio);
  const float support = 2.0f * scale;
  for (int i = 0; i < dstLen; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
    const int first = static_cast<int>(std::floor(centre - support)) + 1;
    const int last = static_cast<int>(std::floor(centre + support));
    float sum = 0.0f;
    for (int j = first; j <= last; ++j) {
      const float w = CatmullRom((static_cast<float>(j) - centre) / scale);
      if (w == 0.0f) continue;
      // Positions beyond the line reuse its edge sample, so one index may occur in several taps.
      taps[i].push_back({std::clamp(j, 0, srcLen - 1), w});
      sum += w;
    }
    // Weights must add up to 1, or flat areas would change brightness.
    for (Tap& t : taps[i]) t.weight /= sum;
  }
  return taps;
}

// Keeps a premultiplied pixel valid after an overshooting filter.
void ClampPremultiplied(float* p) {
  // Alpha goes first because the colours are then limited by the clamped alpha.
  p[3] = Clamp01(p[3]);
  for (int c = 0; c < 3; ++c) p[c] = std::clamp(p[c], 0.0f, p[3]);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Source-over mixing: src must be premultiplied and (x, y) inside the canvas. An opaque source at
// coverage 0.5 over an opaque pixel takes half of each, and alpha stays 1.
void Canvas::Blend(int x, int y, const float* src, float coverage) {
  if (coverage <= 0.0f) return;
  float* dst = At(x, y);
  const float keep = 1.0f - src[3] * coverage;
  for (int c = 0; c < 4; ++c) dst[c] = src[c] * coverage + dst[c] * keep;
}

void Canvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom) {
  const float cx = (x0 + x1) / 2.0f;
  const float cy = (y0 + y1) / 2.0f;
  const float hx = (x1 - x0) / 2.0f;
  const float hy = (y1 - y0) / 2.0f;
  // Keeps opposite corners from overlapping. The box must not be inverted, since std::clamp needs
  // an upper bound of at least 0.
  radius = std::clamp(radius, 0.0f, std::min(hx, hy));
  for (int y = 0; y < height_; ++y) {
    const float t = Clamp01((static_cast<float>(y) + 0.5f - y0) / (y1 - y0));
    const float a = top.a + (bottom.a - top.a) * t;
    // Colours are interpolated straight and only then multiplied by the interpolated alpha, as
    // Blend expects.
    const float colour[4] = {(top.r + (bottom.r - top.r) * t) * a, (top.g + (bottom.g - top.g) * t) * a,
                             (top.b + (bottom.b - top.b) * t) * a, a};
    for (int x = 0; x < width_; ++x) {
      const float d = RoundedBoxDistance(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy,
                                         hx, hy, radius);
      // Coverage is 0.5 on the edge itself, 1 from half a pixel inside and 0 from half a pixel
      // outside.
      Blend(x, y, colour, Clamp01(0.5f - d));
    }
  }
}

void Canvas::StrokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float width, Color color,
                               float dash) {
  const float cx = (x0 + x1) / 2.0f;
  const float cy = (y0 + y1) / 2.0f;
  const float hx = (x1 - x0) / 2.0f;
  const float hy = (y1 - y0) / 2.0f;
  radius = std::clamp(radius, 0.0f, std::min(hx, hy));
  const float lineRadius = std::max(radius - width / 2.0f, 0.0f);
  const float colour[4] = {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float px = static_cast<float>(x) + 0.5f - cx;
      const float py = static_cast<float>(y) + 0.5f - cy;
      const float d = RoundedBoxDistance(px, py, hx, hy, radius);
      // Outer shape minus the same shape moved inwards by width. With width 3, d = -1 gives 1 - 0
      // = 1, and d = -3 gives 1 - 0.5 = 0.5.
      float coverage = Clamp01(0.5f - d) - Clamp01(0.5f - (d + width));
      if (coverage <= 0.0f) continue;
      if (dash > 0.0f) {
        float total = 0.0f;
        const float s = PerimeterPosition(px, py, hx, hy, radius, lineRadius, total);
        // A whole number of dashes avoids a cut one where the outline closes: a total of 57.4 with
        // dash 10 gives 6 periods of about 9.57.
        const float count = std::max(1.0f, std::round(total / dash));
        const float period = total / count;
        const float on = period * 0.55f;
        const float f = std::fmod(s, period);
        // Fades the dash ends: coverage is halved at f = 0 and f = on, and reaches zero in the
        // gap.
        coverage *= Clamp01(std::min(f, on - f) + 0.5f);
      }
      Blend(x, y, colour, coverage);
    }
  }
}

void Canvas::Draw(const Canvas& src, int left, int top, float alpha) {
  for (int y = 0; y < src.height_; ++y) {
    const int dy = top + y;
    // Rows and columns off this canvas are skipped, so left and top may be negative.
    if (dy < 0 || dy >= height_) continue;
    for (int x = 0; x < src.width_; ++x) {
      const int dx = left + x;
      if (dx < 0 || dx >= width_) continue;
      Blend(dx, dy, src.At(x, y), alpha);
    }
  }
}

Canvas Canvas::Resized(int width, int height) const {
  // Horizontal pass into an intermediate of the new width, then vertical.
  const auto columns = ResampleTaps(width_, width);
  // Holds unclamped sums, so overshoot from the first pass still takes part in the second. Going
  // from 200x100 to 50x40 passes through 50x100.
  Canvas wide(width, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width; ++x) {
      float* out = wide.At(x, y);
      for (const Tap& t : columns[x]) {
        const float* in = At(t.index, y);
        for (int c = 0; c < 4; ++c) out[c] += in[c] * t.weight;
      }
    }
  }
  const auto rows = ResampleTaps(height_, height);
  Canvas result(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float* out = result.At(x, y);
      for (const Tap& t : rows[y]) {
        const float* in = wide.At(x, t.index);
        for (int c = 0; c < 4; ++c) out[c] += in[c] * t.weight;
      }
      ClampPremultiplied(out);
    }
  }
  return result;
}

Canvas Canvas::Mirrored() const {
  Canvas result(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float* in = At(width_ - 1 - x, y);
      std::copy(in, in + 4, result.At(x, y));
    }
  }
  return result;
}

void Canvas::MakeGrey() {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float* p = At(x, y);
      // The weights add up to 1, so luma cannot exceed alpha and the pixel stays validly
      // premultiplied.
      const float luma = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
      p[0] = p[1] = p[2] = luma;
    }
  }
}

// The bounds are inclusive, so the ink is right - left + 1 wide. With no ink, right and bottom
// stay -1 while left and top hold the canvas size.
bool Canvas::InkBounds(int& left, int& top, int& right, int& bottom) const {
  left = width_;
  top = height_;
  right = -1;
  bottom = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (At(x, y)[3] <= 0.02f) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right >= 0;
}

}  // namespace tools

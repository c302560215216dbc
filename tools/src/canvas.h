#pragma once

#include <vector>

#include "color.h"

namespace tools {

// A picture in premultiplied RGBA floats: scaling and layering then keep
// clean edges (no dark fringes around emoji or rounded corners).
class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Pixel (x, y) as 4 premultiplied floats r, g, b, a; y grows downwards.
  float* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const float* At(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

  // Anti-aliased rounded rectangle over the box [x0, x1] x [y0, y1], filled
  // with a vertical blend from top to bottom.
  void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom);
  // A band of the given width just inside the rounded rectangle's edge;
  // dash > 0 gives dashes of about that period, laid to close evenly.
  void StrokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float width, Color color,
                         float dash);

  // Lays src over this canvas with its top-left corner at (left, top).
  void Draw(const Canvas& src, int left, int top, float alpha);

  Canvas Resized(int width, int height) const;
  Canvas Mirrored() const;
  void MakeGrey();

  // Smallest box holding every pixel with alpha above the threshold;
  // false when there is none.
  bool InkBounds(int& left, int& top, int& right, int& bottom) const;

 private:
  void Blend(int x, int y, const float* src, float coverage);

  int width_ = 0;
  int height_ = 0;
  std::vector<float> pixels_;
};

}  // namespace tools

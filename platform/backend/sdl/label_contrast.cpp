/*
 * Judges labels by the pixels of a finished frame. MeasureContrast walks the UI's draw list,
 * splits the pixels in each label's rect into ink and the rest, and takes the commonest other
 * colour as the background; ContrastRatio then compares the two. The rects come from the live UI,
 * so it has to be called while the layout is still the one the frame was drawn with.
 */
#include "platform/backend/sdl/label_contrast.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

// Undoes the sRGB curve, since luminance is a weighted sum of linear light.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

Color Pixel(const SDL_Surface* s, int x, int y) {
  // pitch is in bytes and may include padding, so the row is found in bytes before indexing by
  // pixel.
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1};
}

float Distance(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace

float ContrastRatio(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so argument order does not matter: black and white give 1.05 /
  // 0.05 = 21, equal colours 1.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05f) / (lb + 0.05f);
}

std::string HexOf(Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return s;
}

std::vector<LabelContrast> MeasureContrast(SDL_Surface* frame) {
  std::vector<LabelContrast> out;
  if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return out;
  for (const DrawItem& d : Ui::GraphicsInDrawOrder()) {
    const auto* t = dynamic_cast<const Text*>(d.graphic);
    if (!t || d.alpha < 0.99f || Ui::VisibleText(t).empty() || !t->rectTransform()) continue;
    Vector3 c[4];
    t->rectTransform()->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Clipped to the frame; a label wholly outside leaves counts empty and is skipped below.
    const int left = std::max(0, static_cast<int>(x0)), right = std::min(frame->w, static_cast<int>(x1));
    const int bottom = std::max(0, static_cast<int>(y0)), top = std::min(frame->h, static_cast<int>(y1));
    const Color ink{t->color.r, t->color.g, t->color.b, 1};
    std::unordered_map<uint32_t, std::pair<int, Color>> counts;  // colour (4 bits a channel) -> pixels, sum
    int inked = 0;
    for (int y = bottom; y < top; ++y) {
      for (int x = left; x < right; ++x) {
        // UI y runs up and frame rows run down, so y = 0 reads the last row.
        const Color p = Pixel(frame, x, frame->h - 1 - y);
        if (Distance(p, ink) < 0.12f) {
          ++inked;
          continue;
        }
        // 15.99 keeps a full channel at 15; a factor of 16 would give 16 and spill into the next
        // channel's bits.
        const uint32_t key = (static_cast<uint32_t>(p.r * 15.99f) << 8) | (static_cast<uint32_t>(p.g * 15.99f) << 4) |
                             static_cast<uint32_t>(p.b * 15.99f);
        auto& slot = counts[key];
        ++slot.first;
        // Summed so that the background is the bucket's average, finer than its 16 steps a
        // channel.
        slot.second = {slot.second.r + p.r, slot.second.g + p.g, slot.second.b + p.b, 1};
      }
    }
    // A label something opaque covers shows (next to) none of its ink.
    const int area = std::max(1, (right - left) * (top - bottom));
    // At least one pixel in 200 must be ink: a 100 by 20 rect needs 10. With counts empty there is
    // no background to compare with.
    if (inked * 200 < area || counts.empty()) continue;
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    const float n = static_cast<float>(most->second.first);
    const Color back{most->second.second.r / n, most->second.second.g / n, most->second.second.b / n, 1};
    out.push_back({t->gameObject()->Path(), ContrastRatio(ink, back), ink, back});
  }
  return out;
}

}  // namespace ds

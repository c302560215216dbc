/*
 * Paints one picture from a recipe back to front, so later layers cover earlier ones. Positions
 * are fractions of the canvas width and height while sizes are fractions of its shorter side, so
 * one recipe works at different picture sizes. LaidOut gives a place to emoji that have none; each
 * image then comes from a cache at its source size, is scaled, and is drawn centred on its place.
 * Texts are rendered anew each time and shrunk towards the width limit.
 */
#include "picture_painter.h"

#include "drawings.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// Centre as fractions of the canvas width and height; size is the emoji's height as a fraction of
// the shorter side.
struct Slot {
  float x;
  float y;
  float size;
};

// Chosen so the emoji stay inside the border of a square card and the
// helpers overlap the subject only a little.
const Slot kOne[] = {{0.5f, 0.5f, 0.62f}};
// Indexed by the emoji's place in the recipe. Later emoji are drawn over earlier ones, so a helper
// lies on top of the subject.
const Slot kTwo[] = {{0.40f, 0.44f, 0.54f}, {0.70f, 0.67f, 0.40f}};
const Slot kThree[] = {{0.38f, 0.44f, 0.50f}, {0.73f, 0.67f, 0.36f}, {0.76f, 0.24f, 0.30f}};

constexpr float kCaptionY = 0.87f;
constexpr float kCaptionSize = 0.13f;
constexpr float kTextMaxWidth = 0.9f;  // of the picture's width

}  // namespace

// Emoji with their own place keep it, even with a caption, but still count in n and i: if the
// first of two is placed, the second still gets kTwo[1].
std::vector<EmojiPlacement> LaidOut(const PictureRecipe& recipe) {
  std::vector<EmojiPlacement> out = recipe.emoji;
  const size_t n = out.size();
  const float aspect = 136.0f / 128.0f;  // emoji bitmaps are a little wider than high
  for (size_t i = 0; i < n; ++i) {
    EmojiPlacement& e = out[i];
    if (e.placed) continue;
    Slot slot{};
    if (recipe.layout == "row" || n > 3) {
      // On a square card the row's emoji take 0.88 of the width together and their centres lie
      // 0.92 / n apart, which leaves small gaps. Four emoji get size 0.88 / 4.25 = 0.207, with the
      // first centred at x = 0.155.
      const float size = std::min(0.62f, 0.88f / (static_cast<float>(n) * aspect));
      slot = {(static_cast<float>(i) + 0.5f) / static_cast<float>(n), 0.5f, size};
      slot.x = 0.5f + (slot.x - 0.5f) * 0.92f;
    } else if (n == 1) {
      slot = kOne[0];
    } else if (n == 2) {
      slot = kTwo[i];
    } else {
      slot = kThree[i];
    }
    if (!recipe.caption.empty()) {
      // Fit the layout into the part above the caption.
      slot.x = 0.5f + (slot.x - 0.5f) * 0.85f;
      slot.y = 0.05f + slot.y * 0.70f;
      slot.size *= 0.8f;
    }
    e.x = slot.x;
    e.y = slot.y;
    e.size = slot.size;
  }
  return out;
}

// The returned reference stays valid while other images are added, because std::map never moves
// its elements.
const Canvas& PicturePainter::EmojiImage(const std::u32string& codePoints) {
  auto found = emojiCache_.find(codePoints);
  if (found == emojiCache_.end()) found = emojiCache_.emplace(codePoints, glyphs_.Emoji(codePoints)).first;
  return found->second;
}

const Canvas& PicturePainter::DrawingImage(const std::string& name) {
  auto found = drawingCache_.find(name);
  if (found == drawingCache_.end()) found = drawingCache_.emplace(name, Drawing(name)).first;
  return found->second;
}

void PicturePainter::DrawEmoji(Canvas& canvas, const EmojiPlacement& e) {
  const Canvas& source = e.drawing.empty() ? EmojiImage(e.codePoints) : DrawingImage(e.drawing);
  const float shorter = static_cast<float>(std::min(canvas.Width(), canvas.Height()));
  // Height leads and width follows the source's proportions: size 0.62 on a 200x200 canvas gives
  // 124 high, and a 136x128 source 132 wide. At least one pixel is kept each way.
  const int height = std::max(1, static_cast<int>(std::lround(e.size * shorter)));
  const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(source.Width()) *
                                                             static_cast<float>(height) /
                                                             static_cast<float>(source.Height()))));
  Canvas scaled = (e.mirror ? source.Mirrored() : source).Resized(width, height);
  // Greys the scaled copy, so the cached image keeps its colours for later use.
  if (e.grey) scaled.MakeGrey();
  const float cx = e.x * static_cast<float>(canvas.Width());
  const float cy = e.y * static_cast<float>(canvas.Height());
  canvas.Draw(scaled, static_cast<int>(std::lround(cx - static_cast<float>(width) / 2.0f)),
              static_cast<int>(std::lround(cy - static_cast<float>(height) / 2.0f)), e.alpha);
}

void PicturePainter::DrawText(Canvas& canvas, const TextPlacement& t) {
  const float shorter = static_cast<float>(std::min(canvas.Width(), canvas.Height()));
  const float maxWidth = kTextMaxWidth * static_cast<float>(canvas.Width());
  int pixelSize = std::max(8, static_cast<int>(std::lround(t.size * shorter)));
  Canvas image;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Shrink a text that is too wide until it fits.
  for (int attempt = 0; attempt < 6; ++attempt) {
    image = glyphs_.Text(t.text, pixelSize, t.bold, t.color);
    // Without ink there are no bounds to centre on, so nothing is drawn.
    if (!image.InkBounds(left, top, right, bottom)) return;
    const float inkWidth = static_cast<float>(right - left + 1);
    if (inkWidth <= maxWidth || pixelSize <= 8) break;
    // Scales by the overshoot: 52 px with 450 of ink and room for 360 gives 41 px. Text widths do
    // not scale exactly, hence the repeated measuring; 8 px is the floor.
    pixelSize = std::max(8, static_cast<int>(std::floor(static_cast<float>(pixelSize) * maxWidth / inkWidth)));
  }
  // Centre the ink, not the line box: CJK line boxes carry much space below.
  const float inkCx = static_cast<float>(left + right + 1) / 2.0f;
  const float inkCy = static_cast<float>(top + bottom + 1) / 2.0f;
  const float cx = t.x * static_cast<float>(canvas.Width());
  const float cy = t.y * static_cast<float>(canvas.Height());
  canvas.Draw(image, static_cast<int>(std::lround(cx - inkCx)), static_cast<int>(std::lround(cy - inkCy)), 1.0f);
}

Canvas PicturePainter::Paint(const PictureRecipe& recipe) {
  Canvas canvas(recipe.width, recipe.height);
  const float w = static_cast<float>(recipe.width);
  const float h = static_cast<float>(recipe.height);
  const float shorter = std::min(w, h);
  const float radius = recipe.radius * shorter;
  if (recipe.background) {
    // Without a gradient both colours are the same, which gives a flat fill.
    canvas.FillRoundedRect(0.0f, 0.0f, w, h, radius, *recipe.background, recipe.gradient.value_or(*recipe.background));
  }
  if (recipe.border) {
    canvas.StrokeRoundedRect(0.0f, 0.0f, w, h, radius, recipe.borderWidth * shorter, *recipe.border,
                             recipe.dashed ? 0.09f * shorter : 0.0f);
  }
  for (const EmojiPlacement& e : LaidOut(recipe)) DrawEmoji(canvas, e);
  if (!recipe.caption.empty()) {
    TextPlacement caption;
    caption.text = recipe.caption;
    caption.y = kCaptionY;
    caption.size = kCaptionSize;
    DrawText(canvas, caption);
  }
  for (const TextPlacement& t : recipe.texts) DrawText(canvas, t);
  return canvas;
}

}  // namespace tools

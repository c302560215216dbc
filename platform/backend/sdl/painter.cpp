/*
 * Draws one frame and can hash what a frame would show. Draw clears the screen, lets PagePainter
 * lay down the camera picture and pages, then draws the UI over them. Both pages and UI go through
 * DrawList, which sends images and labels by way of a local-to-pixel matrix to Quad, where y-up
 * coordinates become SDL's y-down pixels. The view matrix, height and scale are shared state that
 * DrawItems replaces for its own target, so they must be set before each DrawList. FrameKey and
 * ItemsKey walk the same items without drawing and fold what affects their look into one number.
 */
#include "platform/backend/sdl/painter.h"

#include "platform/backend/sdl/page_painter.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace ds {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Corners {
  SDL_FPoint p[4];  // bottom-left, top-left, top-right, bottom-right, in SDL's y-down pixels
};

// Transforms the rectangle's corners in y-up space and flips them against the target height h:
// with h = 1000, a corner at y = 100 lands at 900.
Corners ToScreen(const Matrix4& m, const Rect& r, float h) {
  const Vector3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0},
                            {r.x + r.width, r.y, 0}};
  Corners c;
  for (int i = 0; i < 4; ++i) {
    const Vector3 w = m.MultiplyPoint(local[i]);
    c.p[i] = {w.x, h - w.y};
  }
  return c;
}

// True only for an upright, unmirrored rectangle of positive size, within a hundredth of a pixel.
// The last two tests reject mirrored and collapsed ones, which Quad then draws as triangles.
bool AxisAligned(const Corners& c) {
  constexpr float eps = 0.01f;
  return std::fabs(c.p[0].x - c.p[1].x) < eps && std::fabs(c.p[1].y - c.p[2].y) < eps &&
         std::fabs(c.p[2].x - c.p[3].x) < eps && std::fabs(c.p[0].y - c.p[3].y) < eps && c.p[2].x > c.p[1].x &&
         c.p[0].y > c.p[1].y;
}

// Pixels that one local unit covers along the axis. Taking the length makes it independent of
// rotation: a scale of 2 turned by 30 degrees still gives 2.
float AxisLength(const Matrix4& m, Vector3 axis) { return m.MultiplyVector(axis).Length(); }

// Pixels per canvas unit at which a label is rendered. At its canvas's own
// scale exactly that (crisp); scaled labels snap to quarter steps so an
// animated scale renders a handful of sizes, not one per frame.
float RenderScale(float worldScale, float canvas) {
  // Zero tells DrawText to draw nothing; it also keeps the division below valid.
  if (canvas <= 0 || worldScale <= 0) return 0;
  const float rel = worldScale / canvas;
  if (std::fabs(rel - 1) < 0.01f) return worldScale;
  // With canvas = 2 and worldScale = 2.6, rel is 1.3, which snaps to 1.25 and renders at 2.5; the
  // matrix stretches the rest. The clamp keeps tiny labels from snapping to 0 and limits huge ones
  // to 8 times the canvas scale.
  return canvas * std::clamp(std::round(rel * 4) / 4, 0.25f, 8.0f);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), pages_(std::make_unique<PagePainter>(renderer)), texts_(renderer), pictures_(renderer) {}

// Defaulted here, where PagePainter is a complete type, as destroying it through its owning
// pointer requires.
Painter::~Painter() = default;

// Slots past labelCount_ are left over from a busier frame and must not be returned.
std::vector<DrawnLabel> Painter::Labels() const {
  return {labels_.begin(), labels_.begin() + static_cast<std::ptrdiff_t>(labelCount_)};
}

// Refs are resolved when asked, not when recorded, so those that have become empty are skipped.
std::vector<std::string> Painter::Overflowing() const {
  std::vector<std::string> out;
  for (const Ref<Text>& t : overflowing_)
    if (t) out.push_back(t->gameObject()->Path());
  return out;
}

void Painter::Draw() {
  // Running totals from before the frame; subtracting them at the end gives this frame's share,
  // pages included. A total going from 40 to 43 reports 3.
  const long misses = texts_.misses(), loads = pictures_.loads();
  stats_ = {};
  labelCount_ = 0;
  overflowing_.clear();
  // Sweeps the picture cache once every 600 frames, before anything in this frame fetches a
  // picture.
  if (++frames_ % 600 == 0) pictures_.Sweep();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  pages_->Draw(*this);
  // Set after the pages, because drawing page content through DrawItems overwrites these three. UI
  // matrices already yield screen pixels, hence the identity.
  view_ = Matrix4::Identity();
  viewHeight_ = static_cast<float>(Screen::height);
  viewScale_ = Canvas::ScaleFactor();
  DrawList(Ui::GraphicsInDrawOrder());
  stats_.textRenders = texts_.misses() - misses;
  stats_.pictureLoads = pictures_.loads() - loads;
}

// Draws in list order, so later items cover earlier ones. The flag tracks whether a clip is set,
// so that it is lifted at the first unclipped item and at the end and does not leak into later
// drawing.
void Painter::DrawList(const std::vector<DrawItem>& items) {
  bool clipping = false;
  for (const DrawItem& item : items) {
    // Below half a step of 255 the alpha byte would round to 0, so the item could not be seen.
    if (item.alpha <= 0.5f / 255 || !item.graphic) continue;
    if (item.clipped) {
      if (!item.ShowsThroughClip()) continue;
      // Whole pixels that the clip covers at least half of; y turned down.
      const int x0 = static_cast<int>(std::lround(item.clip.x));
      // Edges are rounded rather than the width, so neighbouring clips meet without a gap: x =
      // 10.4 and width = 20.2 give edges 10 and 31, hence 21 pixels.
      const int x1 = static_cast<int>(std::lround(item.clip.x + item.clip.width));
      // The upper edge in y-up space becomes the smaller row: for a screen 1000 high, a clip at y
      // = 100 with height 200 spans rows 700 to 900.
      const int top = Screen::height - static_cast<int>(std::lround(item.clip.y + item.clip.height));
      const int bottom = Screen::height - static_cast<int>(std::lround(item.clip.y));
      const SDL_Rect r{x0, top, x1 - x0, bottom - top};
      SDL_RenderSetClipRect(renderer_, &r);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipping = false;
    }
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image, item.alpha);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(*text, item.alpha);
    else continue;
    ++stats_.drawn;
  }
  if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Leaves its view in place afterwards; a caller that goes on drawing elsewhere has to set its own.
void Painter::DrawItems(const std::vector<DrawItem>& items, const Matrix4& toPixels, float height, float unitScale) {
  view_ = toPixels;
  viewHeight_ = height;
  viewScale_ = unitScale;
  DrawList(items);
}

namespace {

// Running hash in which order counts, so the same items drawn in another order give another key.
// Callers cast integers to uint64_t to pick the overload.
struct KeyMix {
  uint64_t h = 0xcbf29ce484222325ull;
  void Add(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
  }
  // Hashes the bit pattern, so any change in value counts, however small.
  void Add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Add(static_cast<uint64_t>(bits));
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(const Matrix4& m) {
    for (float f : m.m) Add(f);
  }
  void Add(const Rect& r) {
    Add(r.x), Add(r.y), Add(r.width), Add(r.height);
  }
  void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

}  // namespace

namespace {

// One drawn graphic's share of a key: what it shows and where.
void AddItem(KeyMix& k, const DrawItem& item, const Text* caretLabel, const InputField* focus) {
  if (item.alpha <= 0.5f / 255 || !item.graphic) return;
  const RectTransform* rt = item.graphic->rectTransform();
  if (!rt) return;
  k.Add(item.graphic), k.Add(item.alpha), k.Add(item.graphic->color), k.Add(rt->LocalToWorld());
  k.Add(static_cast<uint64_t>(item.clipped));
  if (item.clipped) k.Add(item.clip);
  if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
    Rect r, uv;
    image->DrawGeometry(r, uv);
    k.Add(r), k.Add(uv), k.Add(image->sprite.get());
    // A new picture may sit where a freed one was.
    if (image->sprite) k.Add(static_cast<uint64_t>(std::hash<std::string_view>{}(image->sprite->path)));
  } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
    k.Add(rt->rect());
    k.Add(static_cast<uint64_t>(std::hash<std::string_view>{}(Ui::VisibleText(text))));
    k.Add(static_cast<uint64_t>(text->fontSize)), k.Add(static_cast<uint64_t>(text->alignment));
    k.Add(static_cast<uint64_t>(text->wrap) | static_cast<uint64_t>(text->bold) << 1), k.Add(text->lineSpacing);
    if (text == caretLabel) {
      // The caret as Caret draws it: steady while composing, else blinking.
      const bool composing = !focus->composition().empty();
      // Three states: 2 while composing, 1 in the visible half of each second, 0 in the hidden
      // half. A focused field thus changes the key twice a second.
      k.Add(static_cast<uint64_t>(composing ? 2 : std::fmod(Time::Exact(), 1.0) >= 0.5 ? 0 : 1));
      k.Add(static_cast<uint64_t>(std::hash<std::string_view>{}(focus->composition())));
    }
  }
}

}  // namespace

// Passes no caret label, so blinking does not alter a page's content key.
uint64_t Painter::ItemsKey(const std::vector<DrawItem>& items) {
  KeyMix k;
  for (const DrawItem& item : items) AddItem(k, item, nullptr, nullptr);
  return k.h;
}

uint64_t Painter::FrameKey() const {
  KeyMix k;
  k.Add(static_cast<uint64_t>(Screen::width)), k.Add(static_cast<uint64_t>(Screen::height));
  k.Add(Ui::RedrawRequests());
  // The book's view: the camera picture changes with each camera frame
  // (the simulated camera's never), a page with its pose and its content.
  const BookTracking& bt = BookTracking::Get();
  k.Add(static_cast<uint64_t>(bt.cameraBackground));
  if (bt.cameraBackground) k.Add(bt.CameraPicture().serial);
  for (const ImageTarget* t : bt.targets()) {
    // Lost or inactive targets add nothing, so a page appearing or vanishing changes the key.
    if (!t->found() || !t->gameObject()->ActiveInHierarchy()) continue;
    k.Add(t);
    for (double v : t->pose().m) k.Add(static_cast<float>(v));
    // pageItems_ is a scratch list refilled for each target, so its key must be taken before the
    // next pass.
    DrawList::BuildSurface(t->gameObject(), pageItems_);
    k.Add(ItemsKey(pageItems_));
  }
  const InputField* focus = EventSystem::Get().focused();
  const Text* caretLabel = focus && focus->IsInteractable() ? focus->textComponent.Get() : nullptr;
  for (const DrawItem& item : Ui::GraphicsInDrawOrder()) AddItem(k, item, caretLabel, focus);
  return k.h;
}

void Painter::DrawImage(const Image& image, float alpha) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Rect r, uv;
  image.DrawGeometry(r, uv);
  if (r.width <= 0 || r.height <= 0) return;
  const Matrix4 m = view_ * rt->LocalToWorld();
  if (image.sprite) {
    const PictureCache::Entry& e = pictures_.Get(image.sprite);
    if (e.texture) {
      Quad(m, r, e.texture, uv, e.width, e.height, image.color, alpha, e.opaque, false);
      return;
    }
  }
  // Without a sprite or a texture the rectangle is filled with the plain colour.
  Quad(m, r, nullptr, uv, 0, 0, image.color, alpha, true, false);
}

void Painter::Quad(const Matrix4& m, const Rect& local, SDL_Texture* texture, const Rect& uv, int texW, int texH,
                   Color color, float alpha, bool opaque, bool snap) {
  const Corners c = ToScreen(m, local, viewHeight_);
  const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(alpha);
  // Blending is skipped only when neither the picture nor the alpha lets anything show through.
  const bool blend = !opaque || a < 255;
  // uv has y up; textures count rows down.
  const float u0 = uv.x, u1 = uv.x + uv.width, vTop = 1 - (uv.y + uv.height), vBottom = 1 - uv.y;
  if (AxisAligned(c)) {
    SDL_FRect dst{c.p[1].x, c.p[1].y, c.p[2].x - c.p[1].x, c.p[0].y - c.p[1].y};
    if (snap) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    if (!texture) {
      SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(vTop * texH)), 0, 0};
    // Sizes come from rounded edges, so adjoining slices of a picture share a border. For uv y =
    // 0.5, height 0.5 and texH = 100, vTop is 0 and vBottom 0.5: rows 0 to 50, the upper half.
    src.w = static_cast<int>(std::lround(u1 * texW)) - src.x;
    src.h = static_cast<int>(std::lround(vBottom * texH)) - src.y;
    if (src.w <= 0 || src.h <= 0) return;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return;
  }
  // Rotated, skewed or mirrored: two triangles, colour in the vertices.
  const SDL_Color col{r, g, b, a};
  const SDL_FPoint tc[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c.p[i], col, tc[i]};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  if (texture) {
    // The tint travels in the vertices here, so the modulation an upright draw may have left on
    // this shared texture is reset to neutral.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

void Painter::DrawText(const Text& text, float alpha) {
  const RectTransform* rt = text.rectTransform();
  if (!rt) return;
  const std::string& shown = Ui::VisibleText(&text);
  // Slots are reused between frames to keep their string storage. The label is recorded before the
  // scale check, so one scaled to nothing is still listed.
  if (labelCount_ == labels_.size()) labels_.emplace_back();
  labels_[labelCount_].label = &text;
  labels_[labelCount_].text.assign(shown);
  ++labelCount_;

  const Matrix4 m = view_ * rt->LocalToWorld();
  const float k = RenderScale(AxisLength(m, {0, 1, 0}), viewScale_);
  if (k <= 0) return;
  const Rect r = rt->rect();
  TextStyle st;
  st.pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * k)), 1, 512);
  st.bold = text.bold;
  // Alpha stays out of the style and is applied when drawing, so a fading label keeps asking for
  // the same rendering.
  st.color = {Byte(text.color.r), Byte(text.color.g), Byte(text.color.b), 255};
  // At least 1, since 0 is what a label without wrapping passes.
  st.wrapPixels = text.wrap ? std::max(r.width * k, 1.0f) : 0;
  st.lineSpacing = text.lineSpacing;
  st.across = AnchorAcross(text.alignment);
  const float down = AnchorDown(text.alignment);

  const TextCache::Entry& e = texts_.Get(shown, st);
  // Back from rendered pixels to local units: 240 pixels at k = 2 are 120 units.
  const float wl = static_cast<float>(e.metrics.width) / k, hl = static_cast<float>(e.metrics.height) / k;
  // Empty text counts as one line high, so the caret stands where the first line would.
  const float blockH = e.metrics.width > 0 ? hl : e.metrics.lineHeight / k;
  // A field's one line longer than its box shows its end, where typing
  // goes, cut at the box (a long password would spill out of it).
  const bool scrolled = !text.wrap && wl > r.width + 1 && Ui::FieldShowing(&text);
  // In a box 200 wide, 120 units of text with across = 0.5 start 40 in. Scrolled text is aligned
  // by its right end, so its start falls left of the box.
  const float left = scrolled ? r.x + r.width - wl : r.x + (r.width - wl) * st.across;
  const float top = r.y + r.height - (r.height - blockH) * down;
  SDL_Rect outer{};
  // The list's clip is saved because SDL holds only one; the field's box is intersected with it
  // and it is put back after the text, as DrawList expects.
  const bool outerClip = scrolled && SDL_RenderIsClipEnabled(renderer_);
  if (outerClip) SDL_RenderGetClipRect(renderer_, &outer);
  if (Vector2 lo, hi; scrolled && Ui::ScreenBounds(text.gameObject(), lo, hi)) {
    const int x0 = static_cast<int>(std::lround(lo.x)), x1 = static_cast<int>(std::lround(hi.x));
    const int y0 = Screen::height - static_cast<int>(std::lround(hi.y));
    const int y1 = Screen::height - static_cast<int>(std::lround(lo.y));
    SDL_Rect own{x0, y0, x1 - x0, y1 - y0};
    if (outerClip) SDL_IntersectRect(&own, &outer, &own);
    SDL_RenderSetClipRect(renderer_, &own);
  }
  if (e.texture) {
    const float sx = AxisLength(m, {1, 0, 0}), sy = AxisLength(m, {0, 1, 0});
    // Only when a texture pixel maps to one screen pixel is the position rounded, which keeps
    // glyphs sharp; a scaled label may move by fractions.
    const bool exact = std::fabs(sx - k) < 0.001f && std::fabs(sy - k) < 0.001f;
    Quad(m, {left, top - hl, wl, hl}, e.texture, {0, 0, 1, 1}, e.metrics.width, e.metrics.height, Color::White(),
         alpha, false, exact);
  }
  if (scrolled) SDL_RenderSetClipRect(renderer_, outerClip ? &outer : nullptr);
  // One unit of slack absorbs rounding. Excess width counts only for unwrapped labels that are not
  // scrolled fields.
  if (e.metrics.width > 0 && (hl > r.height + 1 || (!text.wrap && !scrolled && wl > r.width + 1)))
    overflowing_.push_back(&text);
  // Drawn after the clip is restored, so the field's own box does not cut off a caret at the
  // text's end.
  Caret(m, text, st, k, left, top, e.metrics, alpha);
}

void Painter::Caret(const Matrix4& m, const Text& text, const TextStyle& st, float k, float left, float top,
                    const TextMetrics& metrics, float alpha) {
  const InputField* f = EventSystem::Get().focused();
  if (!f || f->textComponent.Get() != &text || !f->IsInteractable()) return;
  const bool composing = !f->composition().empty();
  if (!composing && std::fmod(Time::Exact(), 1.0) >= 0.5) return;  // blinks, steady while composing
  const float x = left + metrics.endX / k, lineTop = top - metrics.endTop / k, lh = metrics.lineHeight / k;
  // Two units, or more where that would be under one rendered pixel: at k = 0.25 it becomes 4
  // units.
  const float thin = std::max(2.0f, 1.0f / k);
  // The y-up rectangle starts at its bottom edge, hence lineTop - lh.
  Quad(m, {x, lineTop - lh, thin, lh}, nullptr, {0, 0, 1, 1}, 0, 0, text.color, alpha, true, false);
  if (composing && f->contentType != ContentType::Password) {
    // Measured at the label's own pixel size and weight, so the underline spans the composed text,
    // ending at the caret.
    const float w = TextRaster::Width(f->composition(), st.pixels, st.bold) / k;
    Quad(m, {x - w, lineTop - lh * 0.9f, w, thin}, nullptr, {0, 0, 1, 1}, 0, 0, text.color, alpha, true, false);
  }
}

}  // namespace ds

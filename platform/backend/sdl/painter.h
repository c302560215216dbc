#pragma once
// Step 7 of the frame: draws the UI's graphics, bottom first, through one
// SDL renderer (a window's, or a software one for screenshots). The
// renderer's output is taken to be Screen::width x Screen::height pixels;
// UI positions (y up) are turned into SDL's (y down) here.
//
// Images are quads (stretched or aspect-kept, tinted, horizontally filled);
// axis-aligned ones go through the renderer's plain copy and fill, rotated or
// mirrored ones through triangles. Labels are textures from the TextCache,
// rendered at the canvas's pixel scale so they stay crisp, and placed by
// their alignment. The focused input field gets a caret and, while the IME
// composes, an underline under the composition.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/picture_cache.h"
#include "platform/backend/sdl/text_cache.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/ui/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ds {

class Image;
class PagePainter;
class Text;

struct DrawnLabel {
  Ref<Text> label;
  std::string text;  // as shown: a password field's label holds only the mask
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears to black (the bars beside the canvas), draws the book's camera
  // picture and recognised pages (PagePainter), then every graphic.
  void Draw();
  // Draws graphics whose world units map to the renderer's pixels (y up)
  // by `toPixels`, the output being `height` pixels tall and `unitScale`
  // pixels to a unit for text (the page content of the book).
  void DrawItems(const std::vector<DrawItem>& items, const Matrix4& toPixels, float height, float unitScale);

  // A digest of everything Draw would put on screen (screen size, each
  // drawn graphic's place, size, colour, alpha, picture or shown text and
  // style, the caret's blink, Ui::RedrawRequests): equal keys draw the same
  // picture, so a window need not present again. Costs a walk of the draw
  // list, no rasterising and no allocation. The book counts as changed with
  // a new camera frame, a page's pose or what is on a page.
  uint64_t FrameKey() const;
  // The same digest of a list of items (a page's content).
  static uint64_t ItemsKey(const std::vector<DrawItem>& items);

  struct FrameStats {
    int drawn = 0;          // graphics drawn
    long textRenders = 0;   // labels rendered anew
    long pictureLoads = 0;  // picture files read
    long pageDraws = 0;     // book pages drawn anew into their textures
  };
  const FrameStats& stats() const { return stats_; }
  void CountPageDraw() { ++stats_.pageDraws; }
  // The labels drawn in the last frame, as shown (the text layer of a screenshot).
  std::vector<DrawnLabel> Labels() const;
  // Object paths of labels whose text did not fit their rect in the last frame.
  std::vector<std::string> Overflowing() const;

  TextCache& texts() { return texts_; }
  PictureCache& pictures() { return pictures_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void DrawImage(const Image& image, float alpha);
  void DrawText(const Text& text, float alpha);
  // A rect of local units under `m`, filled with a texture part or a colour.
  void Quad(const Matrix4& m, const Rect& local, SDL_Texture* texture, const Rect& uv, int texW, int texH,
            Color color, float alpha, bool opaque, bool snap);
  void Caret(const Matrix4& m, const Text& text, const TextStyle& style, float k, float left, float top,
             const TextMetrics& metrics, float alpha);

  void DrawList(const std::vector<DrawItem>& items);

  SDL_Renderer* renderer_;
  // Where world units land: the screen, or a page texture while drawing one.
  Matrix4 view_;
  float viewHeight_ = 0, viewScale_ = 0;
  std::unique_ptr<PagePainter> pages_;
  TextCache texts_;
  PictureCache pictures_;
  FrameStats stats_;
  std::vector<DrawnLabel> labels_;
  size_t labelCount_ = 0;
  std::vector<Ref<Text>> overflowing_;
  long frames_ = 0;
  mutable std::vector<DrawItem> pageItems_;  // FrameKey's scratch, kept for its capacity
};

}  // namespace ds

#pragma once
// The book's layers under the UI: the camera picture filling the screen
// (scaled to cover it, centred), then the content of every recognised page.
// A page's content is drawn by the Painter into a texture in page units,
// which is then drawn as a finely divided mesh of textured triangles whose
// corners go through the page's pose, so that the perspective holds across
// the page; with the software renderer, whose triangles are slow, the
// texture is read back and warped by the recognition library instead. With the simulated camera the page picture itself is drawn under
// the content (there is no camera picture of it), on a plain table colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace ds {

class ImageTarget;
class Painter;
struct Sprite;

class PagePainter {
 public:
  explicit PagePainter(SDL_Renderer* renderer);
  ~PagePainter();
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  void Draw(Painter& painter);
  static constexpr int kMeshCells = 16;  // per side
  static constexpr int kMaxTexture = 1024;

 private:
  struct Page {
    const ImageTarget* target = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::shared_ptr<Sprite> picture;  // simulated camera only
    bool used = false;
    // What the texture holds: drawn again only when this changes.
    uint64_t contentKey = 0;
    bool drawn = false;
    // The software renderer's read-back of the drawn part, kept with it.
    std::vector<uint8_t> pixels;
    int partX = 0, partY = 0, partW = 0, partH = 0;
    bool readBack = false;
  };
  void Camera();
  void DrawPage(Painter& painter, const ImageTarget& t);
  void RedrawTexture(Painter& painter, const ImageTarget& t, Page& page, float px, float texW, float texH);
  void DrawOnScreen(const ImageTarget& t, Page& page, float px, float texW, float texH);
  Page& PageFor(const ImageTarget& t, int w, int h);
  void WarpOnCpu(const ImageTarget& t, Page& page, float px, float texW, float texH);

  SDL_Renderer* renderer_;
  SDL_Texture* camera_ = nullptr;
  int cameraW_ = 0, cameraH_ = 0;
  unsigned long long serial_ = 0;
  std::vector<Page> pages_;
  std::vector<DrawItem> items_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool software_ = false;
  std::vector<uint8_t> warped_, cameraPixels_;  // 4 bytes a pixel
  SDL_Texture* screenPart_ = nullptr;
  int partW_ = 0, partH_ = 0;
};

}  // namespace ds

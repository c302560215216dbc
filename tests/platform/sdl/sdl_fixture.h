/*
 * Shared base for the SDL tests: it resets the engine's global state, creates the root canvas and
 * renders frames for the tests to inspect. Widgets are made with Rect(), Box() or Label(), Draw()
 * steps the world and replaces the kept frame, and At() turns a canvas point into a pixel of it. A
 * successful Draw() must therefore come before any read.
 */
#pragma once
// A fresh world with a root canvas at 1920x1080, helpers to build widgets
// in canvas units, and pixel reads of the frame drawn off screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/screenshot.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace sdl_test {

class SdlTest : public ::testing::Test {
 public:
  // Cleans first as well as last, so a test does not depend on how the one before it ended.
  void SetUp() override {
    Clean();
    canvasObj = ds::World::Get().Create("Canvas");
    canvasObj->AddComponent<ds::Canvas>();
  }
  void TearDown() override {
    if (frame) SDL_FreeSurface(frame);
    frame = nullptr;
    Clean();
  }
  // Static, so that tests without this fixture can reset the same global state.
  static void Clean() {
    ds::World::Get().Reset();
    ds::SceneManager::Reset();
    ds::Ui::Reset();
    ds::Time::Reset();
    ds::Debug::ClearLines();
  }
  static ds::Object* Rect(const std::string& name, ds::Object* parent, ds::Vector2 pos, ds::Vector2 size) {
    ds::Object* o = ds::World::Get().Create(name, parent);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    return o;
  }
  // Without a parent the widget goes under the root canvas, so SetUp() must have run.
  ds::Image* Box(const std::string& name, ds::Vector2 pos, ds::Vector2 size, ds::Color c, ds::Object* parent = nullptr) {
    auto* img = Rect(name, parent ? parent : canvasObj, pos, size)->AddComponent<ds::Image>();
    img->color = c;
    return img;
  }
  ds::Text* Label(const std::string& name, const std::string& text, ds::Vector2 pos, ds::Vector2 size,
                  ds::Object* parent = nullptr) {
    auto* t = Rect(name, parent ? parent : canvasObj, pos, size)->AddComponent<ds::Text>();
    t->text = text;
    return t;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) ds::World::Get().Step(1.0 / 60);
  }
  // Steps a frame and draws it off screen; the picture stays in `frame`.
  void Draw() {
    Step();
    // The fixture owns the last frame. Pixel pointers taken from it are invalid after the next
    // Draw().
    if (frame) SDL_FreeSurface(frame);
    std::string error;
    frame = ds::Screenshot::DrawOffscreen(error);
    ASSERT_NE(frame, nullptr) << error;
  }
  static ds::Painter& Painter() { return *ds::Screenshot::OffscreenPainter(); }
  // The colour at a canvas point (units from the centre, y up) of the last frame.
  ds::Color At(ds::Vector2 canvas) const {
    const ds::Vector2 s = ds::Canvas::ReferenceToScreen(canvas);
    // Screen y runs up and rows run down. The canvas centre on a 1080-high screen is y 540, so row
    // 1080 - 1 - 540 = 539.
    const int x = static_cast<int>(s.x), y = ds::Screen::height - 1 - static_cast<int>(s.y);
    // The pitch is in bytes and may exceed width * 4, so the row is found through a byte pointer.
    const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1};
  }
  // Compares red, green and blue only; At() reports alpha as 1 whatever the pixel holds.
  static bool Near(ds::Color a, ds::Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
  }

  ds::Object* canvasObj = nullptr;
  SDL_Surface* frame = nullptr;
};

inline std::string Describe(ds::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace sdl_test

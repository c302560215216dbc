#pragma once
// The desktop window: a resizable, high-DPI aware SDL window with a
// hardware renderer where there is one (software otherwise), its events fed
// to the UI, the UI drawn into it. Screen::width/height follow the drawable
// size in pixels, so the canvas letterboxes into whatever the window is.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_input.h"

struct SDL_Window;
struct SDL_Renderer;

namespace ds {

class Painter;

struct WindowOptions {
  std::string title = "DailySteps";
  int width = 1280, height = 720;  // window units
  bool fullscreen = false;
  bool vsync = true;
  // Also forced by DAILYSTEPS_RENDERER=software (DAILYSTEPS_RENDERER=gl keeps
  // GL even when its driver draws in software).
  bool software = false;
};

class DesktopWindow {
 public:
  // Whether a window can be opened here: false with the reason when there is
  // no display (SDL's off-screen and dummy drivers count only when asked for
  // by name in SDL_VIDEODRIVER). Starts SDL's video on success.
  static bool DisplayAvailable(std::string& why);
  // SDL's settings for the desktop (IME, touch, scaling). Called by Open;
  // call it first when another thread starts an SDL part meanwhile.
  static void SetHints();

  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool Open(const WindowOptions& options, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Takes every waiting event: window changes here, F11 toggles full
  // screen, the rest goes to the UI. False once the window was closed.
  bool Pump();
  // Turns SDL's text input (and the IME) on while an input field has the
  // focus, with the candidate box placed under the field.
  void UpdateTextInput();
  // Draws the frame and presents it when something visible changed since
  // the last present (Painter::FrameKey) or the window asked for it (shown,
  // exposed, resized, renderer reset); true when it presented.
  bool Draw();
  long presents() const { return presents_; }  // frames presented so far
  // Draws the frame and writes what the window shows.
  bool Screenshot(const std::string& file, std::string& error);
  void ToggleFullscreen();
  void SyncSize();  // window and drawable sizes into Screen and the input

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Painter* painter() const { return painter_.get(); }
  SdlInput& input() { return input_; }
  bool vsync() const { return vsync_; }
  std::string rendererName() const;
  bool textInputOn() const { return textInput_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  SdlInput input_;
  bool vsync_ = false;
  bool textInput_ = false;
  bool redraw_ = true;
  uint64_t shownKey_ = 0;
  long presents_ = 0;
  int imeRect_[4] = {0, 0, -1, -1};
};

}  // namespace ds

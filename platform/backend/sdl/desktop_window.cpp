#include "platform/backend/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/screenshot.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/screen.h"

namespace ds {

bool DesktopWindow::DisplayAvailable(std::string& why) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool named = asked && *asked;
#ifndef __ANDROID__  // there the activity's surface is the display
  if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // Probe only the display that is named (a Wayland probe without one
  // prints its own complaint).
  if (!named) SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!named && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "no display could be opened";
    return false;
  }
  return true;
}

namespace {

// The current GL context's renderer string names a CPU rasteriser.
bool SoftwareGl() {
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  const auto* name = reinterpret_cast<const char*>(get(0x1F01));  // GL_RENDERER
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Before any GL context: on a Linux desktop with neither a DRI render node
// nor the NVIDIA device, GL can only be Mesa's CPU rasteriser, and merely
// creating its context maps some 70 MB and takes a few hundred ms.
bool NoGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) return true;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
  return !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() { Close(); }

void DesktopWindow::SetHints() {
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Fingers are handled as fingers; no made-up mouse events either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

bool DesktopWindow::Open(const WindowOptions& o, std::string& error) {
  static const bool hinted = (SetHints(), true);
  (void)hinted;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  const char* forced = std::getenv("DAILYSTEPS_RENDERER");
  const bool software = o.software || (forced && !std::strcmp(forced, "software"));
  const bool keepGl = forced && !std::strcmp(forced, "gl");
  if (!software && (keepGl || !NoGpu()))
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // GL drawn by the CPU (llvmpipe, softpipe, swrast) costs several times
  // what SDL's own software renderer does for the same frame.
  if (renderer_ && !keepGl && SoftwareGl()) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    // Straight into the window's pixels, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // The software renderer's present never waits for the display.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
  painter_ = std::make_unique<Painter>(renderer_);
  SDL_StopTextInput();  // on by default on desktops; only a focused field wants it
  textInput_ = false;
  SyncSize();
  return true;
}

void DesktopWindow::Close() {
  if (textInput_) SDL_StopTextInput();
  textInput_ = false;
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

std::string DesktopWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
  return info.name ? info.name : "";
}

void DesktopWindow::SyncSize() {
  if (!window_) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  input_.SetSizes(ww, wh, pw, ph);
  if (pw != Screen::width || ph != Screen::height) Screen::SetSize(pw, ph);
}

void DesktopWindow::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SyncSize();
}

bool DesktopWindow::Pump() {
  bool open = window_ != nullptr;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          SyncSize();
        // What the window shows may be gone (uncovered, restored, resized).
        if (e.window.event != SDL_WINDOWEVENT_MOVED && e.window.event != SDL_WINDOWEVENT_ENTER &&
            e.window.event != SDL_WINDOWEVENT_LEAVE)
          redraw_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The renderer lost its textures: draw everything anew.
        painter_ = std::make_unique<Painter>(renderer_);
        redraw_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) {
          if (!e.key.repeat) ToggleFullscreen();
          break;
        }
        input_.Handle(e);
        break;
      case SDL_TEXTEDITING_EXT:
        input_.Handle(e);
        SDL_free(e.editExt.text);  // this event's text is ours to free
        break;
      default: input_.Handle(e); break;
    }
  }
  return open;
}

void DesktopWindow::UpdateTextInput() {
  InputField* f = EventSystem::Get().focused();
  const bool want = f && f->IsInteractable();
  if (want && !textInput_) {
    SDL_StartTextInput();
    textInput_ = true;
    imeRect_[2] = -1;
  } else if (!want && textInput_) {
    SDL_StopTextInput();
    textInput_ = false;
  }
  if (!want || !window_) return;
  const RectTransform* rt = f->rectTransform();
  if (!rt) return;
  // The IME's candidate box goes just under the field (window units, y down).
  Vector3 c[4];
  rt->GetWorldCorners(c);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(ww) / static_cast<float>(std::max(Screen::width, 1));
  const float sy = static_cast<float>(wh) / static_cast<float>(std::max(Screen::height, 1));
  SDL_Rect r{static_cast<int>(c[1].x * sx), static_cast<int>((static_cast<float>(Screen::height) - c[1].y) * sy),
             static_cast<int>((c[2].x - c[1].x) * sx), static_cast<int>((c[1].y - c[0].y) * sy)};
  if (r.x == imeRect_[0] && r.y == imeRect_[1] && r.w == imeRect_[2] && r.h == imeRect_[3]) return;
  imeRect_[0] = r.x, imeRect_[1] = r.y, imeRect_[2] = r.w, imeRect_[3] = r.h;
  SDL_SetTextInputRect(&r);
}

bool DesktopWindow::Draw() {
  if (!renderer_) return false;
  const uint64_t key = painter_->FrameKey();
  if (!redraw_ && key == shownKey_) return false;
  painter_->Draw();
  SDL_RenderPresent(renderer_);
  shownKey_ = key;
  redraw_ = false;
  ++presents_;
  return true;
}

bool DesktopWindow::Screenshot(const std::string& file, std::string& error) {
  if (!renderer_) {
    error = "no window";
    return false;
  }
  painter_->Draw();
  const bool ok = ds::Screenshot::FromRenderer(renderer_, file, error);
  SDL_RenderPresent(renderer_);
  shownKey_ = painter_->FrameKey();
  redraw_ = false;
  ++presents_;
  return ok;
}

}  // namespace ds

#include "app/desktop.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>

#include "app/app_setup.h"
#include "platform/backend/sdl/content_rwops.h"
#include "platform/ar/book_tracking.h"
#include "platform/audio/audio_backend.h"
#include "platform/backend/sdl/desktop_window.h"
#include "platform/backend/sdl/font_set.h"
#include "platform/backend/sdl/label_contrast.h"
#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/screenshot.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/system_url_opener.h"
#include "platform/core/engine.h"
#include "platform/core/open_url.h"
#include "platform/net/http.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace app {
namespace {

constexpr int kMenuScene = 1;  // scene index 1 is the menu

double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

void Shutdown(ds::DesktopWindow& window) {
  // Objects go first, while the sound device, fonts and renderer they use
  // are still there.
  ds::World::Get().Reset();
  ds::BookTracking::Get().CloseCamera();  // its reading thread ends here
  ds::SdlAudio::Uninstall();
  ds::SetUrlOpener(nullptr);
  ds::Screenshot::Release();
  window.Close();
  ds::FontSet::Get().Close();
  ds::UseSdlFiles(false);
  TTF_Quit();
  SDL_Quit();
}

}  // namespace

bool HeadlessScreenshot(const std::string& file, std::string& error) {
  SDL_Surface* frame = ds::Screenshot::DrawOffscreen(error);
  if (!frame) return false;
  const bool written = ds::Screenshot::WritePng(frame, file, error);
  // The screen's report: labels that do not fit, labels that do not stand out.
  if (written) {
    if (ds::Painter* p = ds::Screenshot::OffscreenPainter())
      for (const auto& path : p->Overflowing()) ds::Debug::Log("screenshot " + file + ": the text of '" + path + "' does not fit its rect");
    for (const auto& c : ds::MeasureContrast(frame)) {
      if (c.ratio + 1e-3f >= ds::kMinContrast) continue;
      char ratio[16];
      std::snprintf(ratio, sizeof ratio, "%.1f", c.ratio);
      ds::Debug::Log("screenshot " + file + ": the text of '" + c.path + "' has a contrast of " + ratio + ":1 (" +
                     ds::HexOf(c.text) + " on " + ds::HexOf(c.back) + "; at least 4.5:1)");
    }
  }
  SDL_FreeSurface(frame);
  return written;
}

bool BeforeStep(ds::DesktopWindow& window, std::string& why) {
  if (window.Pump()) return true;
  why = "the window was closed";
  return false;
}

bool AfterStep(ds::DesktopWindow& window, std::string& why) {
  if (ds::Input::GetKeyUp("Escape") && ds::SceneManager::ActiveSceneIndex() == kMenuScene) {
    why = "Escape on the menu";
    return false;
  }
  window.UpdateTextInput();
  window.Draw();
  return true;
}

int RunDesktop(const Options& o) {
  const double start = Seconds();
  std::string why;
  if (!ds::DesktopWindow::DisplayAvailable(why)) {
    std::cerr << "dailysteps: no display to open a window on (" << why
              << "); to run without one use --headless --script FILE\n";
    return 2;
  }
  // Probing for a sound device can take a tenth of a second: it runs while
  // the window opens. Hints are set before, as SDL reads them on both sides.
  ds::DesktopWindow::SetHints();
  // Content files open through SDL, as a tablet's package assets must.
  ds::UseSdlFiles(true);
  std::future<std::string> audio = std::async(std::launch::async, ds::SdlAudio::OpenDevice);
  ds::DesktopWindow window;
  if (!Setup(o)) {
    audio.get();
    Shutdown(window);
    return 2;
  }
  ds::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  if (!window.Open(wo, why)) {
    std::cerr << "dailysteps: " << why << "\n";
    ds::SdlAudio::FinishInstall(audio.get());
    Shutdown(window);
    return 2;
  }
  ds::Debug::Log("window: " + std::to_string(ds::Screen::width) + "x" + std::to_string(ds::Screen::height) +
                 " pixels, renderer " + window.rendererName() + (window.vsync() ? ", vsync" : ""));
  ds::SdlAudio::FinishInstall(audio.get());
  ds::SetUrlOpener(ds::SystemUrlOpener);
  if (!LoadFirstScene(o)) {
    Shutdown(window);
    return 2;
  }
  int rc = 0;
  if (const char* script = std::getenv("DAILYSTEPS_WINDOW_SCRIPT"); script && *script) {
    rc = RunWindowScript(script, o.shotsDir, window);
  } else {
    const bool exitAfterFirst = std::getenv("DAILYSTEPS_EXIT_AFTER_FIRST_FRAME") != nullptr;
    double last = Seconds();
    bool first = true;
    for (;;) {
      if (!BeforeStep(window, why)) break;
      const double now = Seconds();
      // A stall (a dragged window, a slow load) must not leap game time.
      const double dt = first ? 1.0 / 60 : std::clamp(now - last, 0.0, 0.1);
      last = now;
      ds::World::Get().Step(dt);
      const long presentsBefore = window.presents();
      if (!AfterStep(window, why)) break;
      const bool presented = window.presents() != presentsBefore;
      if (first && exitAfterFirst) {
        std::cout << "first frame drawn after " << static_cast<int>((Seconds() - start) * 1000) << " ms\n";
        break;
      }
      first = false;
      // Keep to about 60 frames a second instead of spinning (a present with
      // vsync has waited already). The wait ends early for an event, and
      // drives the requests under way meanwhile.
      const double left = 1.0 / 60 - (Seconds() - now);
      if ((!presented || !window.vsync()) && left > 0) {
        if (ds::Http::InFlight() > 0) ds::Http::Wait(left);
        else SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(left * 1000)));
      }
    }
    if (!why.empty()) ds::Debug::Log("window: closing (" + why + ")");
  }
  Shutdown(window);
  return rc;
}

}  // namespace app

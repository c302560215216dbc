// These need a display: CTest runs them under xvfb-run; elsewhere they skip.
#include <SDL.h>

#include "platform/backend/sdl/desktop_window.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "sdl_fixture.h"

namespace sdl_test {
namespace {

class WindowTest : public SdlTest {
 public:
  void SetUp() override {
    std::string why;
    if (!ds::DesktopWindow::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
    SdlTest::SetUp();
    ds::WindowOptions o;
    o.width = 960;
    o.height = 540;
    o.software = true;  // the same renderer as the screenshots, so pixels compare
    o.vsync = false;
    ASSERT_TRUE(window.Open(o, why)) << why;
    Box("Background", {0, 0}, {1920, 1080}, {0.95f, 0.9f, 0.8f, 1});
  }
  void TearDown() override {
    window.Close();
    SdlTest::TearDown();
  }
  // A frame as the desktop runs it: events, the step, drawing.
  bool Frame() {
    const bool open = window.Pump();
    Step();
    window.Draw();
    return open;
  }
  void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  ds::DesktopWindow window;
};

TEST_F(WindowTest, AClickThroughTheWindowsEventQueueReachesAButton) {
  // The window is 960x540 units; the screen follows its drawable size.
  EXPECT_EQ(ds::Screen::width, 960);
  ds::Image* img = Box("Go", {480, -270}, {200, 120}, {0, 0, 1, 1});  // right half, lower half
  auto* b = img->gameObject()->AddComponent<ds::Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Frame();
  // The button's centre: canvas (480, -270) -> window (720, 405).
  Push(SDL_MOUSEBUTTONDOWN, 720, 405);
  Frame();
  Push(SDL_MOUSEBUTTONUP, 720, 405);
  Frame();
  EXPECT_EQ(clicks, 1);
  Push(SDL_MOUSEBUTTONDOWN, 100, 100);  // elsewhere: no click
  Frame();
  Push(SDL_MOUSEBUTTONUP, 100, 100);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, TheWindowShowsTheSamePixelsAsTheHeadlessScreenshot) {
  Box("Red", {-300, 100}, {300, 200}, {1, 0, 0, 1})->rectTransform()->SetLocalEulerAngles({0, 0, 10});
  Label("Hello", "早晨！今日去邊度？👍", {200, -100}, {700, 200})->fontSize = 48;
  Frame();
  std::string error;
  SDL_Surface* shown = ds::Screenshot::Read(window.renderer(), error);
  ASSERT_NE(shown, nullptr) << error;
  SDL_Surface* headless = ds::Screenshot::DrawOffscreen(error);
  ASSERT_NE(headless, nullptr) << error;
  ASSERT_EQ(shown->w, headless->w);
  ASSERT_EQ(shown->h, headless->h);
  long differ = 0;
  for (int y = 0; y < shown->h; ++y) {
    const auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch);
    const auto* c = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(headless->pixels) + y * headless->pitch);
    for (int x = 0; x < shown->w; ++x) differ += (a[x] & 0xFFFFFF) != (c[x] & 0xFFFFFF);
  }
  EXPECT_EQ(differ, 0);
  SDL_FreeSurface(shown);
  SDL_FreeSurface(headless);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(Frame());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(Frame());
}

TEST_F(WindowTest, TextInputIsOnOnlyWhileAFieldHasTheFocus) {
  ds::Object* o = Box("Field", {0, 0}, {500, 96}, {1, 1, 1, 1})->gameObject();
  auto* f = o->AddComponent<ds::InputField>();
  f->textComponent = Label("Text", "", {0, 0}, {460, 80}, o);
  window.UpdateTextInput();
  EXPECT_FALSE(window.textInputOn());
  ds::EventSystem::Get().SetFocus(f);
  window.UpdateTextInput();
  EXPECT_TRUE(window.textInputOn());
  EXPECT_TRUE(SDL_IsTextInputActive());
  ds::EventSystem::Get().SetFocus(nullptr);
  window.UpdateTextInput();
  EXPECT_FALSE(window.textInputOn());
}

}  // namespace
}  // namespace sdl_test

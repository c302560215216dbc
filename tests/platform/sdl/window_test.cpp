// These need a display: CTest runs them under xvfb-run; elsewhere they skip.
#include <SDL.h>

#include <cmath>

#include "platform/backend/sdl/desktop_window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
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

TEST_F(WindowTest, AStillScreenPresentsNothingUntilSomethingVisibleChanges) {
  Label("Title", "早晨", {0, 300}, {600, 100});
  ds::Object* panel = Rect("Panel", canvasObj, {0, 0}, {800, 400});
  auto* group = panel->AddComponent<ds::CanvasGroup>();
  Box("Card", {0, 0}, {300, 200}, {0.2f, 0.5f, 0.9f, 1}, panel);
  ds::Object* fieldObj = Box("Field", {0, -300}, {500, 96}, {1, 1, 1, 1})->gameObject();
  auto* field = fieldObj->AddComponent<ds::InputField>();
  field->textComponent = Label("Text", "", {0, 0}, {460, 80}, fieldObj);
  Frame();
  Frame();  // the field's label settles in the layout phase
  const auto presentsOver = [&](auto&& change, int frames) {
    const long before = window.presents();
    for (int i = 0; i < frames; ++i) {
      change(i);
      Frame();
    }
    return window.presents() - before;
  };

  // A second of wall time, frames paced as the desktop loop paces them.
  const long before = window.presents();
  const Uint64 end = SDL_GetTicks64() + 1000;
  int frames = 0;
  while (SDL_GetTicks64() < end) {
    Frame();
    ++frames;
    SDL_Delay(16);
  }
  EXPECT_GT(frames, 30);
  EXPECT_EQ(window.presents() - before, 0);

  // A fade: every frame that changes the alpha is shown.
  EXPECT_EQ(presentsOver([&](int i) { group->alpha = 1 - 0.05f * static_cast<float>(i + 1); }, 10), 10);
  // The caret blinks on game time: on and off each half second.
  while (std::fmod(ds::Time::Exact(), 1.0) > 0.01) Frame();  // the caret's cycle starts
  ds::EventSystem::Get().SetFocus(field);
  EXPECT_EQ(presentsOver([](int) {}, 50), 2);  // focus (caret on), off at 0.5 s
  EXPECT_EQ(presentsOver([](int) {}, 20), 1);  // on again at 1 s
  ds::EventSystem::Get().SetFocus(nullptr);
  Frame();
  // A camera frame written into a picture's texture: one present per frame.
  EXPECT_EQ(presentsOver([](int) { ds::Ui::RequestRedraw(); }, 5), 5);
  // The window uncovered: drawn again once.
  EXPECT_EQ(presentsOver(
                [&](int i) {
                  if (i != 0) return;
                  SDL_Event e{};
                  e.type = SDL_WINDOWEVENT;
                  e.window.windowID = SDL_GetWindowID(window.window());
                  e.window.event = SDL_WINDOWEVENT_EXPOSED;
                  SDL_PushEvent(&e);
                },
                5),
            1);
  EXPECT_EQ(presentsOver([](int) {}, 30), 0);
}

}  // namespace
}  // namespace sdl_test

/*
 * Feeds hand-made SDL events to the input adapter and checks what the UI makes of them. Helpers
 * turn canvas points into the coordinates SDL would send, pass the event to SdlInput::Handle(),
 * and a world step then lets the event system act on it. Results are read from the recorder's log,
 * from ds::Input or from the focused field. The mouse and finger helpers step by themselves; the
 * key and text helpers do not, so their callers must.
 */
#include <SDL.h>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "sdl_fixture.h"
#include "support/pointer_recorder.h"

namespace sdl_test {
namespace {

using ds::Vector2;

using Tracker = dstest::PointerRecorder;

// SDL events as a window of 960x540 units drawn at 1920x1080 pixels sends them.
class InputTest : public SdlTest {
 public:
  void SetUp() override {
    SdlTest::SetUp();
    // The log is shared by all recorders and outlives a test, so entries from an earlier one have
    // to go.
    Tracker::Log().clear();
    // Window units are half the screen's pixels here, which makes a missing conversion visible.
    input.SetSizes(960, 540, 1920, 1080);
  }
  // Canvas units to SDL's window units (y down) and to a finger's 0..1.
  static SDL_Point WindowAt(Vector2 canvas) {
    // For example, canvas (400, 0) is screen (1360, 540), which becomes window (680, 270).
    const Vector2 s = ds::Canvas::ReferenceToScreen(canvas);
    return {static_cast<int>(s.x / 2), static_cast<int>((1080 - s.y) / 2)};
  }
  void Mouse(Uint32 type, Vector2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    const SDL_Point p = WindowAt(at);
    // Motion and button events are different members of the SDL_Event union, so only the one that
    // matches the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    input.Handle(e);
    // One frame per event, so that a press, its moves and its release are seen in separate frames,
    // as in real use.
    Step();
  }
  void Finger(Uint32 type, Vector2 at, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    const Vector2 s = ds::Canvas::ReferenceToScreen(at);
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // Fingers are given as a share of the window, with y down: canvas (400, 0) becomes about
    // (0.708, 0.5).
    e.tfinger.x = s.x / 1920;
    e.tfinger.y = 1 - s.y / 1080;
    input.Handle(e);
    Step();
  }
  // Does not step, so several keys can fall into the same frame.
  void Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    input.Handle(e);
  }
  void Text(Uint32 type, const char* s) {
    SDL_Event e{};
    e.type = type;
    // Typed text and IME text have separate buffers of the same size in SDL2, so one size serves
    // both. Longer text would be cut, still with its terminator.
    SDL_strlcpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, s, sizeof e.text.text);
    input.Handle(e);
  }
  ds::Object* Tracked(const std::string& name, Vector2 at) {
    ds::Image* i = Box(name, at, {200, 200}, {1, 1, 1, 1});
    i->gameObject()->AddComponent<Tracker>();
    return i->gameObject();
  }

  ds::SdlInput input;
};

TEST_F(InputTest, ATouchDragReachesDropAndEndDragLikeAMouseDrag) {
  Tracked("Card", {-400, 0});
  Tracked("Slot", {400, 0});
  std::vector<std::string> byMouse, byFinger;
  // Mouse: press on the card, move across in steps, release over the slot.
  Mouse(SDL_MOUSEBUTTONDOWN, {-400, 0});
  // Moves to -200, 0, 200 and 400, so the drag passes its start threshold and ends on the slot.
  for (int i = 1; i <= 4; ++i) Mouse(SDL_MOUSEMOTION, {-400 + 200.0f * i, 0});
  Mouse(SDL_MOUSEBUTTONUP, {400, 0});
  // One drag entry per run of drag events: the number of moves may differ.
  auto collapsed = [] {
    // Merges only neighbouring equal entries, so a drag event that came after the drop would still
    // show up as an extra entry.
    std::vector<std::string> out;
    for (const auto& e : Tracker::Log())
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  };
  byMouse = collapsed();
  // Emptied so that the finger's log is compared on its own and not appended to the mouse's.
  Tracker::Log().clear();
  // The same with a finger.
  Finger(SDL_FINGERDOWN, {-400, 0});
  for (int i = 1; i <= 4; ++i) Finger(SDL_FINGERMOTION, {-400 + 200.0f * i, 0});
  Finger(SDL_FINGERUP, {400, 0});
  byFinger = collapsed();
  // The order matters: the slot gets the drop before the card's drag ends, and the release comes
  // last. No click follows a drag.
  const std::vector<std::string> expected = {"Card:down",       "Card:begin", "Card:drag",
                                             "Slot:drop(Card)", "Card:end",   "Card:up"};
  EXPECT_EQ(byMouse, expected);
  EXPECT_EQ(byFinger, expected);
}

TEST_F(InputTest, OnlyTheFirstFingerIsThePointer) {
  Tracked("A", {-400, 0});
  Tracked("B", {400, 0});
  // Finger 1 stays down while the others act, so it remains the pointer until its own release.
  Finger(SDL_FINGERDOWN, {-400, 0}, 1);
  Finger(SDL_FINGERDOWN, {400, 0}, 2);    // a second finger: ignored
  Finger(SDL_FINGERMOTION, {400, 10}, 2);
  Finger(SDL_FINGERUP, {400, 0}, 2);
  // The mouse events SDL makes up from touches are dropped too.
  Mouse(SDL_MOUSEBUTTONDOWN, {400, 0}, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONUP, {400, 0}, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, {-400, 0}, 1);
  // B does not appear at all, and A still gets its click, so the ignored events did not disturb
  // the press.
  EXPECT_EQ(Tracker::Log(), (std::vector<std::string>{"A:down", "A:up", "A:click"}));
  EXPECT_FALSE(input.fingerDown());
}

TEST_F(InputTest, HighDpiWindowUnitsBecomeScreenPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 240;  // a quarter across, a quarter down the 960x540 window
  e.button.y = 135;
  input.Handle(e);
  Step();
  const Vector2 p = ds::Input::PointerPosition();
  // Window to pixels is a factor of 2: 240 * 2 = 480 across, and (540 - 135) * 2 = 810 up from the
  // bottom.
  EXPECT_FLOAT_EQ(p.x, 480);
  EXPECT_FLOAT_EQ(p.y, 810);  // y up
}

TEST_F(InputTest, KeysArriveByTheirUiNames) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "KeypadEnter"}, {SDLK_TAB, "Tab"},
      {SDLK_BACKSPACE, "Backspace"}, {SDLK_LEFT, "Left"}, {SDLK_LSHIFT, "LeftShift"}, {SDLK_a, "a"},
      {SDLK_7, "7"}, {SDLK_F11, "F11"}, {SDLK_SPACE, "Space"}};
  for (const auto& [code, name] : keys) {
    EXPECT_EQ(ds::SdlInput::KeyName(code), name);
    Key(code, true);
    // The step comes between the event and the query. Press and release get a frame each, so each
    // change can be seen by itself.
    Step();
    EXPECT_TRUE(ds::Input::GetKeyDown(name)) << name;
    Key(code, false);
    Step();
    EXPECT_TRUE(ds::Input::GetKeyUp(name)) << name;
  }
  // A key without a UI name gives an empty string.
  EXPECT_EQ(ds::SdlInput::KeyName(SDLK_VOLUMEUP), "");
}

TEST_F(InputTest, TypedChineseAndTheImeCompositionReachTheFocusedField) {
  auto field = [&](const std::string& name, Vector2 at) {
    ds::Object* o = Box(name, at, {400, 96}, {1, 1, 1, 1})->gameObject();
    auto* f = o->AddComponent<ds::InputField>();
    f->textComponent = Label("Text", "", {0, 0}, {380, 80}, o);
    return f;
  };
  ds::InputField* name = field("Name", {0, 200});
  ds::InputField* pass = field("Pass", {0, 0});
  pass->contentType = ds::ContentType::Password;
  ds::Image* btn = Box("Go", {0, -200}, {200, 96}, {0, 0, 1, 1});
  auto* go = btn->gameObject()->AddComponent<ds::Button>();
  int pressed = 0;
  go->onClick.AddListener([&] { ++pressed; });
  // Pressing Enter in this field is to act as a click on the button.
  pass->defaultButton = go;

  Mouse(SDL_MOUSEBUTTONDOWN, {0, 200});
  Mouse(SDL_MOUSEBUTTONUP, {0, 200});
  ASSERT_EQ(ds::EventSystem::Get().focused(), name);
  Text(SDL_TEXTEDITING, "chan");  // the IME composes...
  Step();
  // Text still being composed is displayed but is not yet part of the field's text; the commit
  // below replaces it and clears the composition.
  EXPECT_EQ(name->composition(), "chan");
  EXPECT_EQ(name->DisplayText(), "chan");
  Text(SDL_TEXTINPUT, "陳大文");  // ...and commits
  Step();
  EXPECT_EQ(name->text, "陳大文");
  EXPECT_EQ(name->composition(), "");
  // Down and up arrive before the same step, and the short press must still count.
  Key(SDLK_TAB, true);
  Key(SDLK_TAB, false);
  Step();
  ASSERT_EQ(ds::EventSystem::Get().focused(), pass) << "Tab goes to the next field";
  // The letters and Enter fall into one frame: the text has to arrive in full, and Enter must not
  // add a line break to it.
  Text(SDL_TEXTINPUT, "pw1");
  Key(SDLK_RETURN, true);
  Key(SDLK_RETURN, false);
  Step();
  EXPECT_EQ(pass->text, "pw1");
  EXPECT_EQ(pressed, 1) << "Enter presses the form's default button";
}

}  // namespace
}  // namespace sdl_test

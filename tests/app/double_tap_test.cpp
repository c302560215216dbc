// Children double-tap. Every place where the second tap of a double tap
// (two taps 0.15 s apart) would land on a button of the screen the first tap
// opened: the child must see that screen, not what its button leads to.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/headless/ui_actions.h"
#include "platform/backend/sdl/screenshot.h"
#include "support/game_actions.h"
#include "support/screens.h"

namespace {

struct Place {
  const char* scene;
  std::string before;  // script lines from the scene's first screen to where `first` shows
  const char* first;   // the button the child taps twice
  ds::Vector2 part;    // where on it the finger lands: -1..1 of its half size, (0, 0) its centre
  const char* second;  // what the screen it opens puts under the finger
  std::string sees;    // expectations (script lines) once the screen has settled
};

const std::string kTreasure =
    "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 牙刷\nclick-text 足球\nclick-text 牙膏\n"
    "click-text 毛巾\nclick-text 完成\nwait 1\n";
const std::string kDishes =
    "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 洗潔精\nclick-text 公仔熊\nclick-text 海綿\n"
    "click-text 碗碟架\nclick-text 完成\nwait 1\n";
const std::string kOrdering =
    "wait 3.1\nclick-text 開始\nwait 1\n"
    "drag \"Canvas/Main Game/ItemFields/r1_s1\" \"Canvas/Main Game/AnswerFields/Block1\"\n"
    "drag \"Canvas/Main Game/ItemFields/r1_s2\" \"Canvas/Main Game/AnswerFields/Block2\"\n"
    "drag \"Canvas/Main Game/ItemFields/r1_s5\" \"Canvas/Main Game/AnswerFields/Block3\"\n"
    "drag \"Canvas/Main Game/ItemFields/r1_s7\" \"Canvas/Main Game/AnswerFields/Block4\"\nframes 2\n";
const std::string kGetOff = "wait 3.1\nclick-text 開始\nframes 2\nclick-text 有落！\nwait 0.5\n";

const Place kPlaces[] = {
    {"FindTreasure", kTreasure, "下一步", {0, 0}, "返回主目錄",
     "expect-scene FindTreasure\nexpect-visible 你揀啱咗3樣嘢！\n"},
    {"FindTreasure_1", kDishes, "下一步", {0, 0}, "返回主目錄", "expect-scene FindTreasure_1\nexpect-visible 你揀啱咗3樣嘢！\n"},
    // Dress for the weather: the result's 繼續 over the next level's 完成, both ways.
    {"ChangeClothes", "click Canvas/IntroScreen/StartBtn\nwait 1\n", "完成", {-0.56f, 0.27f}, "繼續",
     "expect-visible 繼續\nexpect-active Canvas/ResultScreen true\n"},
    {"ChangeClothes", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/Board/OkBtn\nwait 1\n", "繼續",
     {0.56f, -0.27f}, "完成", "expect-active Canvas/ResultScreen false\nexpect-active Canvas/MainScreen true\n"},
    // Step activities: 開始's lower part is over 完成; 睇正確次序's right half over 返回主目錄.
    {"AllSortingGame", "", "開始", {0, -0.58f}, "完成",
     "expect-active Canvas/MainScreen true\nexpect-not-visible 仲有空位未放圖卡\n"},
    {"AllSortingGame", screens::kSortingPlayed, "睇正確次序", {0.57f, 0}, "返回主目錄",
     "expect-scene AllSortingGame\nexpect-active Canvas/EndScreen true\n"},
    {"SortingGame", kOrdering, "完成", {0, 0}, "下一步", "expect-visible 下一步\nexpect-active \"Canvas/Main Game\" true\n"},
    // Minibus get-off: 睇結果 over 下一題, and the last 下一題 over 返回主目錄.
    {"Get Off Game", kGetOff, "睇結果", {0, 0}, "下一題", "expect-visible 下一題\nexpect-active Canvas/Result true\n"},
    {"Get Off Game", kGetOff + "click-text 睇結果\nwait 0.5\nclick-text 下一題\nframes 2\nclick-text 有落！\nwait 0.5\n"
     "click-text 睇結果\nwait 0.5\n", "下一題", {0, 0.5f}, "返回主目錄",
     "expect-scene Get Off Game\nexpect-active Canvas/Final true\n"},
    {"ToiletPaperGame", "click Canvas/IntroScreen/StartBtn\nwait 1\n", "完成", {0, 0}, "下一步",
     "expect-visible 下一步\nexpect-active Canvas/ResultScreen true\n"},
    {"GetOffJourney", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n", "睇結果",
     {0, 0}, "下一站", "expect-visible 下一站\nexpect-active Canvas/ResultScreen true\n"},
    // Food ordering: the menu closes up, the next dish moves under the finger.
    {"OrderGame", "click Canvas/IntroScreen/StartBtn\nframes 2\n", "漢堡包", {0, 0}, "薯條",
     "expect-active Canvas/MainScreen/Tray/Dishes/Food true\nexpect-active Canvas/MainScreen/Tray/Dishes/Food[1] false\n"},
};

bool Holds(ds::Object* o, ds::Vector2 p) {
  ds::Vector2 lo, hi;
  return o && ds::Ui::ScreenBounds(o, lo, hi) && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

class DoubleTap : public ::testing::Test {
 protected:
  void TearDown() override {
    ds::World::Get().Reset();
    ds::Screenshot::Release();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
  std::string dataDir;
};

TEST_F(DoubleTap, TheSecondTapDoesNotPressWhatTheFirstTapsScreenPutUnderTheFinger) {
  for (const Place& c : kPlaces) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.first + " twice, " + c.second + " under the finger");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    ASSERT_TRUE(screens::Fresh(dataDir));
    ASSERT_TRUE(screens::Reach(c.scene));
    screens::Frames(60);
    std::string printed;
    ASSERT_TRUE(screens::RunScript(c.before, printed)) << printed;
    screens::Frames(30);
    ds::Object* first = ds::ui::TopmostHittableWithLabel(c.first);
    ASSERT_NE(first, nullptr) << "nothing reads " << c.first;
    ds::Vector2 lo, hi;
    ASSERT_TRUE(ds::Ui::ScreenBounds(first, lo, hi));
    const ds::Vector2 centre = (lo + hi) * 0.5f;
    const ds::Vector2 at = centre + ds::Vector2{c.part.x * (hi.x - lo.x), c.part.y * (hi.y - lo.y)} * 0.5f;

    dstest::Tap(at);     // press, and its release a frame later
    dstest::Step(7);     // the second press 0.15 s after the first
    dstest::Tap(at);
    dstest::Wait(1);

    EXPECT_TRUE(Holds(ds::ui::TopmostHittableWithLabel(c.second), at))
        << c.second << " is not under the finger: the place no longer shows the fault";
    EXPECT_TRUE(screens::RunScript(c.sees, printed)) << printed;
    // DS_SCREEN_SHOTS=DIR keeps what the child sees after the double tap.
    if (const char* dir = std::getenv("DS_SCREEN_SHOTS")) {
      std::string error, name = std::string(c.scene) + "-" + c.first + "-twice.png";
      std::replace(name.begin(), name.end(), ' ', '_');
      SDL_Surface* frame = ds::Screenshot::DrawOffscreen(error);
      ASSERT_TRUE(frame) << error;
      EXPECT_TRUE(ds::Screenshot::WritePng(frame, std::string(dir) + "/" + name, error)) << error;
      SDL_FreeSurface(frame);
    }

    // A tap the child means, half a second after the screen showed, is taken.
    dstest::Tap(at);
    dstest::Step(30);
    EXPECT_FALSE(screens::RunScript(c.sees, printed)) << "a later tap on " << c.second << " did nothing";
  }
}

}  // namespace

#pragma once
// The screens a child meets, shared by the idle-frame bench and the screen
// access test: every scene of content/scenes/index.json reached as the app
// reaches it (a child logged in; the menu scene first, for the game context
// it keeps alive; a game opened as the menu opens routine 1, easy), and
// kScreens, the later screens of a scene, reached by a few playscript lines.
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/runner.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"

namespace screens {

inline const std::string kContent = DS_SOURCE_DIR "/content";
inline const char* const kMenuScene = "Main";
inline const char* const kAccount = "20260001|陳大文";
constexpr double kFrame = 1.0 / 60;

struct Screen {
  const char* scene;
  const char* name;
  std::string script;  // from the scene's first screen, settled
  bool hardToo = true;  // the script also plays the hard level
  bool everyRoutine = false;  // ... and that of every routine (the step activity's)
};
// The step activity played to its end, each card carried by taps.
inline const std::string kSortingPlayed =
    "click Canvas/IntroScreen/StartBtn\nwait 1\n"
    "click-text 刷上面嘅牙齒\nclick Canvas/MainScreen/AnsPanel/AnswerSlot[2]\nframes 4\n"
    "click-text 刷下面嘅牙齒\nclick Canvas/MainScreen/AnsPanel/AnswerSlot[1]\nframes 4\n"
    "click-text 刷牙齒裏面\nclick Canvas/MainScreen/AnsPanel/AnswerSlot[3]\nframes 4\n"
    "click-text 漱口\nclick Canvas/MainScreen/AnsPanel/AnswerSlot[4]\nframes 4\n"
    "click-text 沖乾淨牙刷\nclick Canvas/MainScreen/AnsPanel/AnswerSlot[5]\nframes 10\nclick-text 完成\nframes 2\n";

inline const Screen kScreens[] = {
    {"Main", "Login", "click-text 登出\nwait 1.5\n"},
    {"Main", "Login typed", "click-text 登出\nwait 1.5\ntype Canvas/Login/UserName 陳大文\ntype Canvas/Login/PassWord schoolpassword2027\n"},
    {"Main", "Games", "click-text 開始遊戲\nwait 1.5\n"},
    {"Main", "Activities", "click-text 開始遊戲\nwait 1.5\nclick-text 我要刷牙\nwait 1.5\n"},
    {"Main", "Difficulty", "click-text 開始遊戲\nwait 1.5\nclick-text 我要刷牙\nwait 1.5\nclick-text 步驟你要知\nwait 1.5\n"},
    {"AllSortingGame", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n", true, true},
    {"AllSortingGame", "Hint", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick-text 完成\nframes 2\n", true, true},
    {"AllSortingGame", "Result", kSortingPlayed, false},
    {"AllSortingGame", "End", kSortingPlayed + "click-text 睇正確次序\nframes 2\n", false},
    {"GoToToliet", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"GoToToliet", "Result", "click Canvas/IntroScreen/StartBtn\npress Canvas/MainScreen/Easy/Target\nwait 10.5\nrelease\nwait 1\n",
     false},
    {"ToiletPaperGame", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ToiletPaperGame", "Result", "click Canvas/IntroScreen/StartBtn\nclick Canvas/MainScreen/ConfirmBtn\nwait 1\n"},
    // Not idle: the bus stops every 4.6 s, and each stop writes its log
    // line; the frames between allocate nothing.
    {"GetOffJourney", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"GetOffJourney", "End", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"},
    {"GetOffJourney", "Final",
     "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"
     "click Canvas/EndScreen/AnswerBtn\nclick Canvas/ResultScreen/NextBtn\nwait 1\nclick Canvas/MainScreen/FinishBtn\nwait 3\n"
     "click Canvas/EndScreen/AnswerBtn\nclick Canvas/ResultScreen/NextBtn\nwait 1\n"},
    {"OrderGame", "Playing", "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 漢堡包\nwait 1\n"},
    // After the read-back (about 3 s): the last clip has ended.
    {"OrderGame", "Result",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 漢堡包\nclick-text 可樂\nclick-text 完成\nwait 6\n"},
    {"Change Shoes Game", "Playing", "wait 3.1\nclick-text 開始\nwait 1\n"},
    {"Change Shoes Game", "Result",
     "wait 3.1\nclick-text 開始\nwait 1\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[1]\" \"Canvas/Gameplay/Girls/GirlCard[0]\"\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[1]\" \"Canvas/Gameplay/Girls/GirlCard[1]\"\n"
     "drag \"Canvas/Gameplay/Shoes/ShoeCard[0]\" \"Canvas/Gameplay/Girls/GirlCard[2]\"\n"
     "frames 2\nclick Canvas/Gameplay/OkButton\nwait 0.5\n"
     "click Canvas/Gameplay/StarPanel/ConfirmButton\nwait 1\n",
     false},
    // Not idle: the window's picture changes every 3 s, and each change writes
    // its three log lines (4 allocations); the frames between allocate nothing.
    {"Get Off Game", "Playing", "wait 3.1\nclick-text 開始\nframes 2\n"},
    {"Get Off Game", "Result", "wait 3.1\nclick-text 開始\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 1\n"},
    {"Get Off Game", "Final",
     "wait 3.1\nclick-text 開始\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 0.5\n"
     "click-text 下一題\nframes 2\nclick-text 有落！\nwait 0.5\nclick-text 睇結果\nwait 0.5\n"
     "click-text 下一題\nwait 1\n"},
    {"SortingGame", "Playing", "wait 3.1\nclick-text 開始\nwait 1\n"},
    {"SortingGame", "End",
     "wait 3.1\nclick-text 開始\nwait 1\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s1\" \"Canvas/Main Game/AnswerFields/Block1\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s2\" \"Canvas/Main Game/AnswerFields/Block2\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s5\" \"Canvas/Main Game/AnswerFields/Block3\"\n"
     "drag \"Canvas/Main Game/ItemFields/r1_s7\" \"Canvas/Main Game/AnswerFields/Block4\"\n"
     "frames 2\nclick \"Canvas/Main Game/OkButton\"\nwait 0.5\n"
     "click \"Canvas/Main Game/NextButton\"\nwait 1\n",
     false},
    {"ChangeClothes", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ChangeClothes", "Result", "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/Board/OkBtn\nwait 1\n"},
    {"ChangeClothes", "End",
     "click Canvas/IntroScreen/StartBtn\nwait 1\nclick Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\n"
     "wait 0.5\nclick Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\nwait 0.5\n"
     "click Canvas/MainScreen/Board/OkBtn\nwait 0.5\nclick Canvas/ResultScreen/NextBtn\nwait 1\n"},
    {"ChangeClothes_Select", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ChangeClothes_Select", "End", "click Canvas/IntroScreen/StartBtn\nwait 1\ndrag-text-to 羽絨 -580 0\nclick Canvas/MainScreen/Board/OkBtn\nwait 3\n"},
    {"FindTreasure", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"FindTreasure", "Result",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 牙刷\nclick-text 足球\nclick-text 牙膏\n"
     "click-text 毛巾\nclick-text 完成\nwait 1\n"},
    {"FindTreasure", "End",
     "click Canvas/IntroScreen/StartBtn\nframes 2\nclick-text 牙刷\nclick-text 足球\nclick-text 牙膏\n"
     "click-text 毛巾\nclick-text 完成\nframes 2\nclick-text 下一步\nwait 1\n"},
    {"FindTreasure_1", "Playing", "click Canvas/IntroScreen/StartBtn\nwait 1\n"},
    {"ToiletGame", "Playing",
     "click Canvas/IntroScreen/StartBtn\nframes 2\ndrag-text-to 小美 740 170\ndrag-text-to 小明 -740 170\nwait 1\n"},
    {"ToiletGame", "End",
     "click Canvas/IntroScreen/StartBtn\nframes 2\ndrag-text-to 小美 740 170\ndrag-text-to 小明 -740 170\n"
     "drag-text-to 小欣 740 170\ndrag-text-to 小強 -740 170\nclick-text 完成\nwait 4\n",
     false},
    // A chapter on its page, its character posing (walking, looking round).
    {"AR", "Chapter", "page 8 on\nwait 1\nclick-text 下一步\nclick-text 下一步\nwait 1\n"},
    {"AR", "Two pages", "page 8 on\nwait 1\npage 4 on\nwait 1\n"},
};

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) ds::World::Get().Step(kFrame);
}

// A fresh world and data folder with the real content; nobody logged in, a
// server address where nothing listens (an idle scene sends nothing).
inline bool Fresh(std::string& dataDir) {
  ds::World::Get().Reset();
  ds::Ui::Reset();
  ds::SceneManager::Reset();
  ds::Time::Reset();
  ds::Debug::ClearLines();
  ds::Screen::SetSize(1920, 1080);
  char tmpl[] = "/tmp/ds-idle-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  dataDir = tmpl;
  ds::DataDir::Set(dataDir);
  ds::Settings::Open(dataDir);
  ds::Settings::SetString(LoginController::kAccountKey, kAccount);
  shell::ServerConfig::SetBaseUrl("http://127.0.0.1:9");
  return ds::Content::Install(kContent);
}

// Loads `scene` the way a child reaches it (a game of routine `chapter`, in
// the difficulty chosen).
inline bool Reach(const std::string& scene, bool easy = true, int chapter = 1) {
  const auto& list = ds::SceneManager::SceneList();
  const bool shellScene = scene == list.front() || scene == kMenuScene;
  if (!shellScene) {
    if (!ds::SceneManager::LoadNow(kMenuScene)) return false;
    Frames(2);
    if (SceneHelper* context = SceneHelper::sc.Get()) {
      context->chapter = chapter;
      context->gameID = 0;
      context->isEasy = easy;
      context->isGame = true;
    }
  }
  ds::Random::InitState(1);
  return ds::SceneManager::LoadNow(scene);
}

// Plays a screen's script lines; false with what the runner printed.
inline bool RunScript(const std::string& script, std::string& printed) {
  if (script.empty()) return true;
  std::vector<std::string> errors;
  const ds::Playscript play = ds::Playscript::Parse("screen.play", script, errors);
  std::ostringstream out;
  ds::Runner runner(out);
  const bool ok = errors.empty() && runner.Run(play) == 0;
  printed = out.str();
  for (const std::string& e : errors) printed += e + "\n";
  return ok;
}

}  // namespace screens

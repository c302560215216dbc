/*
 * Keeps one shared context alive across scenes and turns its chapter and gameID into a scene name
 * and a record id. Awake settles which copy is the shared one. The menu's choice must be in the
 * fields before ChangeScene() runs, and a game's record must be in log before Upload() does.
 */
#include "shell/scene_helper.h"

#include "shell/access_settings.h"
#include "shell/access_voice.h"

#include "shell/data_controller.h"
#include "shell/game_variants.h"
#include "shell/login_controller.h"
#include "shell/menu_controller.h"

namespace {
// A scene button names its scene, so the by-name change is the one bound.
const auto reg = ds::Register<SceneHelper>("SceneHelper")
                     .Field("isGame", &SceneHelper::isGame)
                     .Field("chapter", &SceneHelper::chapter)
                     .Field("realid", &SceneHelper::realid)
                     .Field("gameID", &SceneHelper::gameID)
                     .Field("isEasy", &SceneHelper::isEasy)
                     .Field("log", &SceneHelper::log)
                     .Method("ChangeScene", static_cast<void (SceneHelper::*)(const std::string&)>(&SceneHelper::ChangeScene))
                     .Method("Upload", &SceneHelper::Upload);
}  // namespace

void SceneHelper::Awake() {
  if (sc && sc.Get() != this) {
    // The menu scene brings a fresh copy on every load; the first one stays.
    ds::Destroy(gameObject());
    return;
  }
  // Only the surviving copy gets this far, so the access settings are applied and the voice
  // installed once, not on every return to the menu.
  sc = this;
  ds::KeepAlive(gameObject());
  shell::AccessSettings::Apply();
  AccessVoice::Install(gameObject());
}

// Step activities take ids 0 to 8 and mini-games 9 to 17: chapter 3 gives 2 with gameId 0, and 11
// with gameId 1.
int SceneHelper::RealidFor(int chapterNo, int gameId) { return gameId < 1 ? chapterNo - 1 : chapterNo + 8; }

std::string SceneHelper::SceneFor(int chapterNo, int gameId) {
  if (gameId < 1) return kSortingScene;
  // Chapter 1 is entry 0 of the table. A chapter outside 1 to 9 must not index it and gets the
  // sorting scene.
  if (chapterNo >= 1 && chapterNo <= 9)
    return shell::GameVariants::SceneFor(chapterNo, kMiniGameScenes[static_cast<size_t>(chapterNo - 1)]);
  return kSortingScene;
}

void SceneHelper::ChangeScene() {
  const std::string scene = SceneFor(chapter, gameID);
  // Set before the load, so the new scene finds the id in the surviving context. The range check
  // below guards only the table lookup for the log; chapter 0 with gameID 0 gives -1 and still
  // loads the sorting scene.
  realid = RealidFor(chapter, gameID);
  // The menu only calls this with a chapter picked; anything else has no id.
  if (realid >= 0 && realid < static_cast<int>(MenuController::gameRealid.size()))
    ds::Debug::Log(MenuController::gameRealid[static_cast<size_t>(realid)]);
  else
    ds::Debug::Log("No game id for chapter " + std::to_string(chapter));
  ds::SceneManager::LoadScene(scene);
}

void SceneHelper::ChangeScene(const std::string& sceneName) {
  ds::Debug::Log("Going to scene " + sceneName);
  ds::SceneManager::LoadScene(sceneName);
}

void SceneHelper::Back2Menu() {
  ds::Debug::Log("Going to back to Menu scene");
  ds::SceneManager::LoadScene(kMenuSceneIndex);
}

void SceneHelper::Upload() {
  const LoginController* login = LoginController::instate.Get();
  // Guests and players who are not logged in are skipped without a log line, as this is a normal
  // case.
  if (!login || login->isGuest || !login->isLogin) return;
  DataController* uploader = DataController::instate.Get();
  if (!uploader) {
    ds::Debug::Log("Upload: no uploader is running; the record stays in the game context only");
    return;
  }
  uploader->Upload(log);
}

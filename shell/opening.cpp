/*
 * Starts a timer when the splash scene starts; its expiry loads the menu scene by index.
 */
#include "shell/opening.h"

#include "shell/scene_helper.h"

namespace {
const auto reg = ds::Register<Opening>("Opening").Method("ChangeScene", &Opening::ChangeScene);
}  // namespace

void Opening::Start() { Invoke(&Opening::ChangeScene, kSplashSeconds); }

void Opening::ChangeScene() { ds::SceneManager::LoadScene(SceneHelper::kMenuSceneIndex); }

#pragma once
// A single-scene game on the real content, reached as from the menu: the
// game context (with login and uploader) is made the way the menu scene
// carries it, then the routine's mini-game is opened through the context.
// Optionally a real school server on 127.0.0.1 takes the records.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/game_actions.h"
#include "support/game_scene_test.h"

namespace single_test {

using dstest::At;
using dstest::Click;
using dstest::Press;
using dstest::Release;
using dstest::Step;
using dstest::Wait;

class SingleSceneTest : public dstest::GameSceneTest {
 protected:
  // The menu scene's context object. `account` is a stored login
  // ("S1|Amy"), "guest" for a guest, or empty for nobody.
  SceneHelper* MakeContext(const std::string& account = "") {
    SceneHelper* context = GameSceneTest::MakeContext(account == "guest" ? "" : account);
    Step();
    if (account == "guest") LoginController::instate->GuestLogin();
    return context;
  }
  // Opens routine `chapter`'s mini-game as the menu does.
  void OpenMiniGame(SceneHelper* context, int chapter, bool easy, uint64_t seed = 1) {
    context->chapter = chapter;
    context->gameID = 1;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene();
    Step(3);  // the load, Start, a layout
  }
  // The scene on its own, without a context.
  void LoadAlone(const std::string& scene, uint64_t seed = 1) {
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow(scene));
    Step(3);
  }
  static ds::Object* Obj(const std::string& path) { return ds::Find(path); }

};

}  // namespace single_test

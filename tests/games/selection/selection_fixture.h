#pragma once
// The real selection scenes on the real content, played with injected
// pointer events. The game context (with login and uploader) is made here
// the way the menu scene carries it; an optional real school server on
// loopback takes the uploads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "games/selection/clickable_object_view.h"
#include "games/selection/toilet_game_draggable_object_view.h"
#include "games/selection/ft_answers.h"
#include "games/selection/ft_game_controller.h"
#include "games/selection/tg_answers.h"
#include "games/selection/tg_game_controller.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/game_actions.h"
#include "support/game_scene_test.h"

namespace selection_test {

using FT = FindTreasure::FTGameController;
using TG = ToiletGame::TGGameController;

using dstest::At;
using dstest::Click;
using dstest::Drag;
using dstest::Step;
using dstest::Tap;
using dstest::Wait;

inline std::string TextAt(const std::string& path) {
  ds::Object* o = ds::Find(path);
  auto* t = o ? o->GetComponent<ds::Text>() : nullptr;
  return t ? t->text : "<no label at " + path + ">";
}
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}
inline bool Logged(const std::string& part) {
  for (const auto& line : ds::Debug::Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class SelectionTest : public dstest::GameSceneTest {
 protected:
  // The routine's mini-game as the menu starts it, random seeded first.
  void StartFromMenu(SceneHelper* context, int chapter, bool easy, uint64_t seed, const std::string& scene) {
    context->chapter = chapter;
    context->gameID = 1;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene();
    Step(3);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), scene);
  }
  void LoadAlone(const std::string& scene, uint64_t seed) {
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow(scene));
    Step(3);
  }
};

}  // namespace selection_test

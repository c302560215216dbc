#pragma once
// The question games' real scenes on the real content, played with injected
// pointer events as a finger does. The game context (login and uploader
// beside it) is made the way the menu scene carries it, so a test picks the
// difficulty and who is logged in; a school server on loopback can be
// started for the upload tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "shell/menu_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/game_actions.h"
#include "support/game_scene_test.h"

namespace qa_test {

using dstest::At;
using dstest::DragHold;
using dstest::Press;
using dstest::Release;
using dstest::Step;
using dstest::StepUntil;
using dstest::Tap;
using dstest::Wait;

inline ds::Object* Must(const std::string& path) {
  ds::Object* o = ds::Find(path);
  EXPECT_NE(o, nullptr) << "nothing active at " << path;
  return o;
}
inline void Tap(const std::string& path) { dstest::Click(path); }
inline void Drag(const ds::Object* from, ds::Vector2 to) {
  ASSERT_NE(from, nullptr);
  dstest::Drag(At(from), to);
}
inline void Drag(const ds::Object* from, const ds::Object* to) {
  ASSERT_NE(to, nullptr);
  Drag(from, At(to));
}
inline bool Interactable(const std::string& path) {
  ds::Object* o = ds::Find(path);
  auto* b = o ? o->GetComponent<ds::Button>() : nullptr;
  return b && b->IsInteractable();
}
inline bool HasLog(const std::string& text) {
  for (const auto& l : ds::Debug::Lines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from < text.size()) {
    const size_t at = text.find('\n', from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

class QaGameTest : public dstest::GameSceneTest {
 protected:
  // The menu scene's context object. `account` is a stored login ("S1|Amy"),
  // or empty for nobody.
  SceneHelper* MakeContext(const std::string& account = "") {
    SceneHelper* context = GameSceneTest::MakeContext(account);
    ds::KeepAlive(context->gameObject());
    return context;
  }
  // The routine's mini-game, chosen as the menu does.
  void StartFromMenu(SceneHelper* context, int chapter, bool easy, const std::string& scene) {
    context->chapter = chapter;
    context->gameID = 1;
    context->isEasy = easy;
    context->ChangeScene();
    Step(3);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), scene);
  }
  void LoadAlone(const std::string& scene) {
    ASSERT_TRUE(ds::SceneManager::LoadNow(scene));
    Step(3);
  }
  // Waits out the introduction and presses the start button.
  static void Begin(const std::string& startPath) {
    Wait(3.1);
    Tap(startPath);
    Step(2);
  }

  std::vector<std::string> Records() { return Lines(GameSceneTest::Records()); }
};

}  // namespace qa_test

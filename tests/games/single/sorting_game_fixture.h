#pragma once
// The real scene "AllSortingGame" on the real content, played with injected
// pointer events (support/game_actions.h) as a finger does. The
// game context (with login and uploader) is made here the way the menu
// scene carries it, so a test picks the routine, the difficulty and who is
// logged in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/single/all_sorting_game_controller.h"
#include "games/single/ans_drop_controller.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/game_actions.h"
#include "support/game_scene_test.h"

namespace sorting_test {

using Game = AllSortingGameController;
// The finger: frames, press, tap, drag (tests/support).
using dstest::At;
using dstest::Click;
using dstest::Drag;
using dstest::DragHold;
using dstest::Press;
using dstest::Release;
using dstest::Step;
using dstest::Tap;
using dstest::Wait;

inline Game& G() { return *Game::instate.Get(); }
inline int N() { return static_cast<int>(G().sprites.size()); }
inline AnsDropController* Slot(int k) { return G().myAnsList.at(static_cast<size_t>(k)).Get(); }
inline AnsDropController* CardOf(int step) {
  for (const auto& c : G().myChooseList)
    if (c && c->no == step) return c.Get();
  return nullptr;
}
inline ds::Vector2 At(const AnsDropController* c) { return At(c->gameObject()); }

// The choice card of `step` dropped on slot k (from 0).
inline void Put(int step, int k) {
  AnsDropController* card = CardOf(step);
  ASSERT_NE(card, nullptr) << "no choice card of step " << step;
  ASSERT_TRUE(card->gameObject()->ActiveInHierarchy()) << "the card of step " << step << " is not in the row";
  Drag(At(card), At(Slot(k)));
}
// Fills every slot that is not locked: slot k gets step order[k].
inline void Arrange(const std::vector<int>& order) {
  for (int k = 0; k < static_cast<int>(order.size()); ++k) {
    if (Slot(k)->islock) continue;
    Put(order[static_cast<size_t>(k)], k);
    if (::testing::Test::HasFatalFailure()) return;
  }
  Wait(0.2);  // the placed cards leave the row
}
inline std::vector<std::string> Pieces(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

class SortingGameTest : public dstest::GameSceneTest {
 protected:
  // Starts the step activity of `chapter` as the menu does, with the
  // random generator seeded first.
  void StartFromMenu(SceneHelper* context, int chapter, bool easy, uint64_t seed) {
    context->chapter = chapter;
    context->gameID = 0;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene();
    Step(3);  // the load, Start, a layout
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "AllSortingGame");
    ASSERT_TRUE(Game::instate);
  }
  // The scene on its own, without a context (routine 1, easy).
  void LoadAlone(uint64_t seed) {
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow("AllSortingGame"));
    Step(3);
    ASSERT_TRUE(Game::instate);
  }
  static void Begin() { Click("Canvas/IntroScreen/StartBtn"); }
  static void Confirm() { Click("Canvas/MainScreen/ConfirmBtn"); }
  // The first seed (from 1) whose row has rotation r, found by loading.
  uint64_t SeedFor(int r, SceneHelper* context, int chapter, bool easy) {
    for (uint64_t seed = 1; seed < 500; ++seed) {
      StartFromMenu(context, chapter, easy, seed);
      if (G().Rotation() == r) return seed;
    }
    ADD_FAILURE() << "no seed gives rotation " << r;
    return 0;
  }
};

}  // namespace sorting_test

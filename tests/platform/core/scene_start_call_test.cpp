/*
 * Checks that a SceneStartCall runs its bound method exactly once, before the target component's
 * first Update.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_start_call.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

struct Intro : Component {
  std::vector<int> calls;
  // Stays -1 until the first call, which stores the updates seen so far.
  int updatesBeforeCall = -1;
  int updates = 0;
  void Update() override { ++updates; }
  void Introduction(int seconds) {
    calls.push_back(seconds);
    if (updatesBeforeCall < 0) updatesBeforeCall = updates;
  }
};
const auto introReg = Register<Intro>("TestIntro").Method("Introduction", &Intro::Introduction);

class SceneStartCallTest : public dstest::WorldTest {};

TEST_F(SceneStartCallTest, CallsItsBindingOnceBeforeTheFirstUpdate) {
  Object* o = World::Get().Create("Game");
  auto* intro = o->AddComponent<Intro>();
  auto* call = World::Get().Create("Starter")->AddComponent<SceneStartCall>();
  // The strings match the names registered in introReg, and 3 arrives as the seconds argument.
  call->onStart.bound.push_back({o, "TestIntro", "Introduction", 3});
  for (int i = 0; i < 5; ++i) World::Get().Step(1.0 / 60);
  EXPECT_EQ(intro->calls, std::vector<int>{3});
  EXPECT_EQ(intro->updatesBeforeCall, 0);
}

}  // namespace

#pragma once
// A clean world for every test: no objects, no tasks, clock at zero.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace dstest {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    ds::World::Get().Reset();
    ds::SceneManager::Reset();
    ds::Time::Reset();
    ds::Debug::ClearLines();
  }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ds::World::Get().Step(dt);
  }
};

}  // namespace dstest

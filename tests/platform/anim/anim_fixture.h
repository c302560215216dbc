#pragma once
// Animators on small object trees, with controllers written inline.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace anim_test {

class AnimTest : public dstest::WorldTest {
 protected:
  static std::shared_ptr<ds::AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = ds::AnimatorController::Parse(text, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  // An object with an animator playing `text`.
  static ds::Animator* Animated(ds::Object* o, const std::string& text) {
    auto* a = o->AddComponent<ds::Animator>();
    a->controller = Controller(text);
    return a;
  }
};

}  // namespace anim_test

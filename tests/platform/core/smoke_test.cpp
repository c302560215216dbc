/*
 * Checks that the engine links and can create an object.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Builds) { ds::Object* o = ds::World::Get().Create("a"); EXPECT_TRUE(o); }

// The login throttle on its own clock.
#include <gtest/gtest.h>

#include "server/login_throttle.h"

namespace {

using dsserver::LoginThrottle;
using std::chrono::milliseconds;

TEST(LoginThrottleTest, DelaysGrowWithFailuresPerUsernameAndPerAddress) {
  LoginThrottle t;
  const auto t0 = LoginThrottle::Clock::time_point{} + std::chrono::hours(1);
  struct Step {
    int failuresBefore;
    milliseconds delay;
  };
  // One username from one address.
  const Step steps[] = {{0, milliseconds(0)},    {2, milliseconds(0)},    {3, milliseconds(250)},
                        {4, milliseconds(500)},  {5, milliseconds(1000)}, {8, milliseconds(8000)},
                        {20, milliseconds(8000)}};
  int failures = 0;
  for (const auto& s : steps) {
    for (; failures < s.failuresBefore; ++failures) t.Failed("amy", "10.0.0.1", t0);
    EXPECT_EQ(t.DelayFor("amy", "10.0.0.1", t0), s.delay) << s.failuresBefore << " failures";
  }
  // Another name from another address is not held up by amy's.
  EXPECT_EQ(t.DelayFor("kit", "10.0.0.2", t0), milliseconds(0));
  // The address collects every name's failures, with more free tries.
  EXPECT_EQ(t.DelayFor("kit", "10.0.0.1", t0), milliseconds(8000));
  LoginThrottle guesses;
  for (int i = 0; i < LoginThrottle::kFreePerAddress - 1; ++i) guesses.Failed("u" + std::to_string(i), "10.0.0.9", t0);
  EXPECT_EQ(guesses.DelayFor("new", "10.0.0.9", t0), milliseconds(0));
  guesses.Failed("u-last", "10.0.0.9", t0);
  EXPECT_EQ(guesses.DelayFor("new", "10.0.0.9", t0), milliseconds(250));
}

TEST(LoginThrottleTest, ARightPasswordOrTimeClearsTheCount) {
  LoginThrottle t;
  const auto t0 = LoginThrottle::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 4; ++i) t.Failed("amy", "a1", t0);
  EXPECT_GT(t.DelayFor("amy", "a2", t0), milliseconds(0));
  t.Succeeded("amy");
  EXPECT_EQ(t.DelayFor("amy", "a2", t0), milliseconds(0));
  for (int i = 0; i < 4; ++i) t.Failed("kit", "a3", t0);
  EXPECT_EQ(t.DelayFor("kit", "a4", t0 + LoginThrottle::kForgetAfter + std::chrono::seconds(1)), milliseconds(0));
  // A failure long after starts a new count.
  t.Failed("kit", "a3", t0 + std::chrono::hours(1));
  EXPECT_EQ(t.DelayFor("kit", "a4", t0 + std::chrono::hours(1)), milliseconds(0));
}

}  // namespace

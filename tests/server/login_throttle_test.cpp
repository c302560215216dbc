// The login throttle on its own clock.
#include <gtest/gtest.h>

#include "server/login_throttle.h"

namespace {

using dsserver::LoginThrottle;
using std::chrono::milliseconds;
const auto t0 = LoginThrottle::Clock::time_point{} + std::chrono::hours(1);

// A wrong try, answered at once.
void Miss(LoginThrottle& t, const std::string& user, const std::string& address, LoginThrottle::Clock::time_point at) {
  t.Attempt(user, address, at);
  t.Failed(address, at);
}

TEST(LoginThrottleTest, DelaysGrowWithTriesPerUsernameAndFailuresPerAddress) {
  LoginThrottle t;
  struct Step {
    int failuresBefore;
    milliseconds delay;
  };
  // One username from one address, each try answered before the next;
  // the clock moves on past every wait.
  const Step steps[] = {{0, milliseconds(0)},    {2, milliseconds(0)},    {3, milliseconds(250)},
                        {4, milliseconds(500)},  {5, milliseconds(1000)}, {8, milliseconds(8000)},
                        {20, milliseconds(8000)}};
  int failures = 0;
  auto now = t0;
  for (const auto& s : steps) {
    for (; failures < s.failuresBefore; ++failures) {
      now += std::chrono::seconds(10);
      Miss(t, "amy", "10.0.0.1", now);
    }
    now += std::chrono::seconds(10);
    EXPECT_EQ(t.Attempt("amy", "10.0.0.1", now), s.delay) << s.failuresBefore << " failures";
    t.Failed("10.0.0.1", now);
    ++failures;
  }
  // Another name is not held up by amy's, from another address or hers.
  EXPECT_EQ(t.Attempt("kit", "10.0.0.2", now), milliseconds(0));
  EXPECT_EQ(t.Attempt("kit", "10.0.0.1", now + std::chrono::seconds(10)), milliseconds(0));
  // The address collects every name's failures, with many more free tries.
  LoginThrottle spray;
  for (int i = 0; i < LoginThrottle::kFreePerAddress - 1; ++i) Miss(spray, "u" + std::to_string(i), "10.0.0.9", t0);
  EXPECT_EQ(spray.Attempt("new", "10.0.0.9", t0), milliseconds(0));
  spray.Failed("10.0.0.9", t0);
  EXPECT_EQ(spray.Attempt("other", "10.0.0.9", t0), milliseconds(250));
  EXPECT_EQ(spray.Attempt("third", "10.0.0.9", t0), milliseconds(250)) << "its own wait, not a turn behind 'other'";
}

TEST(LoginThrottleTest, AClassBehindOneAddressLogsInTogetherAfterItsSlips) {
  LoginThrottle t;
  // Fifteen mistyped passwords from the school's one address...
  for (int i = 0; i < 15; ++i) Miss(t, "kid" + std::to_string(i % 5), "203.0.113.7", t0 + std::chrono::seconds(i));
  // ...then the whole class at once, each with the right one.
  const auto at = t0 + std::chrono::seconds(20);
  milliseconds slowest{0};
  for (int i = 0; i < 30; ++i) slowest = std::max(slowest, t.Attempt("kid" + std::to_string(i), "203.0.113.7", at));
  EXPECT_LT(slowest, milliseconds(5000)) << "the last child of 30 waits this long";
}

TEST(LoginThrottleTest, AGuesserStaysSlowedWhenTheOwnerLogsInElsewhere) {
  LoginThrottle t;
  for (int i = 0; i < 5; ++i) Miss(t, "amy", "198.51.100.9", t0 + std::chrono::seconds(10 * i));
  const auto later = t0 + std::chrono::seconds(60);
  t.Attempt("amy", "203.0.113.7", later);  // amy at school, right password
  t.Succeeded("amy", "203.0.113.7");
  EXPECT_GE(t.Attempt("amy", "198.51.100.9", later + std::chrono::seconds(10)), milliseconds(1000));
  // The owner herself is not: her own address's count went with her login.
  EXPECT_EQ(t.Attempt("amy", "203.0.113.7", later + std::chrono::seconds(20)), milliseconds(0));
}

TEST(LoginThrottleTest, ASlowedNameIsNotForgottenWhenManyOthersArrive) {
  LoginThrottle t;
  for (int i = 0; i < 6; ++i) Miss(t, "amy", "198.51.100.9", t0 + std::chrono::seconds(10 * i));
  // More made-up names than the table holds, one try each, from many places.
  auto at = t0 + std::chrono::seconds(70);
  for (size_t i = 0; i <= LoginThrottle::kMaxRemembered; ++i)
    t.Attempt("made-up-" + std::to_string(i), "10." + std::to_string(i % 250) + ".0.1", at);
  EXPECT_GE(t.Attempt("amy", "192.0.2.1", at + std::chrono::seconds(10)), milliseconds(2000));
}

TEST(LoginThrottleTest, TriesSentTogetherWaitTheirTurn) {
  LoginThrottle t;
  // Ten guesses for one account at the same moment: the first three go at
  // once, then each waits for the one before it and longer.
  std::vector<milliseconds> waits;
  for (int i = 0; i < 10; ++i) waits.push_back(t.Attempt("amy", "10.0.0.1", t0));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(waits[i], milliseconds(0)) << i;
  for (int i = 3; i < 10; ++i) EXPECT_GE(waits[i] - waits[i - 1], std::min(milliseconds(250 << (i - 3)), milliseconds(8000))) << i;
  // A classroom logging in together from one address with right passwords
  // is not held up.
  LoginThrottle room;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(room.Attempt("kid" + std::to_string(i), "10.0.0.7", t0), milliseconds(0)) << i;
}

TEST(LoginThrottleTest, ARightPasswordOrTimeClearsTheCount) {
  LoginThrottle t;
  for (int i = 0; i < 4; ++i) Miss(t, "amy", "a1", t0);
  EXPECT_GT(t.Attempt("amy", "a2", t0 + std::chrono::seconds(30)), milliseconds(0));
  t.Succeeded("amy", "a2");
  EXPECT_EQ(t.Attempt("amy", "a2", t0 + std::chrono::seconds(30)), milliseconds(0));
  LoginThrottle later;
  for (int i = 0; i < 4; ++i) Miss(later, "kit", "a3", t0);
  EXPECT_EQ(later.Attempt("kit", "a4", t0 + LoginThrottle::kForgetAfter + std::chrono::seconds(1)), milliseconds(0));
}

}  // namespace

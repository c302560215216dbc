// The queue for password checks and pages, on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "server/delayed_pool.h"

namespace {

using dsserver::DelayedPool;
using std::chrono::milliseconds;

TEST(DelayedPoolTest, NoOneKeyTakesMoreThanItsShare) {
  DelayedPool pool(1, 10);
  std::atomic<int> ran{0}, cancelled{0};
  auto job = [&](bool c) { ++(c ? cancelled : ran); };
  const milliseconds later(60000);  // waiting, not running, while this looks
  // One address with a share of 3: the fourth is refused, another address
  // and another name are not.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.Submit(later, job, {{"a1", 3}, {"u" + std::to_string(i), 2}})) << i;
  EXPECT_FALSE(pool.Submit(later, job, {{"a1", 3}, {"u9", 2}}));
  EXPECT_TRUE(pool.Submit(later, job, {{"a2", 3}, {"u0", 2}}));
  EXPECT_FALSE(pool.Submit(later, job, {{"a3", 3}, {"u0", 2}})) << "u0's share of 2 is taken";
  // A job that has run gives its share back.
  std::promise<void> done;
  EXPECT_TRUE(pool.Submit(milliseconds(0), [&](bool) { done.set_value(); }, {{"a4", 1}}));
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  for (int i = 0; i < 200 && !pool.Submit(later, job, {{"a4", 1}}); ++i) std::this_thread::sleep_for(milliseconds(5));
  EXPECT_FALSE(pool.Submit(later, job, {{"a4", 1}}));
  // The whole queue stays bounded whatever the keys.
  int taken = 0;
  for (int i = 0; i < 20; ++i) taken += pool.Submit(later, job, {{"b" + std::to_string(i), 5}});
  EXPECT_EQ(taken, 10 - 5);
  pool.Close();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(cancelled, 10) << "every waiting job hears the pool close";
}

}  // namespace

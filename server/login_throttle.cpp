/*
 * Turns counts of recent login tries into growing waits. Attempt looks up the username and the
 * address, books a turn and counts the username; Failed later counts the address, and Succeeded
 * drops the username's entry. One mutex covers both tables.
 */
#include "server/login_throttle.h"

#include <algorithm>

namespace dsserver {
namespace {

// With 3 free tries, a count of 2 waits 0, 3 waits 250 ms, 4 waits 500 ms, and 8 reaches the cap
// of 8000 ms.
std::chrono::milliseconds Delay(int count, int free) {
  if (count < free) return std::chrono::milliseconds(0);
  const int doublings = std::min(count - free, 16);
  return std::min(LoginThrottle::kFirstDelay * (1 << doublings), LoginThrottle::kMaxDelay);
}

}  // namespace

LoginThrottle::Count& LoginThrottle::Entry(Table& t, const std::string& key, Clock::time_point now) {
  if (t.size() >= kMaxRemembered && !t.count(key)) {
    std::erase_if(t, [now](const auto& e) { return now - e.second.last > kForgetAfter && e.second.nextFree <= now; });
    if (t.size() >= kMaxRemembered) t.clear();  // a flood of names: start over rather than grow
  }
  Count& c = t[key];
  if (now - c.last > kForgetAfter) c.count = 0;
  return c;
}

std::chrono::milliseconds LoginThrottle::Attempt(const std::string& username, const std::string& address,
                                                 Clock::time_point now) {
  std::lock_guard lock(mu_);
  // The two references point into different tables, so adding the address cannot disturb the
  // username's entry.
  Count& user = Entry(users_, username, now);
  Count& addr = Entry(addresses_, address, now);
  const auto delay = std::max(Delay(user.count, kFreePerUser), Delay(addr.count, kFreePerAddress));
  auto due = now;
  if (delay.count() > 0) {
    // Waits add up: two tries at one moment with the username at count 3 are due after 250 ms and
    // 750 ms.
    due = std::max({now, user.nextFree, addr.nextFree}) + delay;
    user.nextFree = std::max(user.nextFree, due);
    if (Delay(addr.count, kFreePerAddress).count() > 0) addr.nextFree = std::max(addr.nextFree, due);
  }
  ++user.count;
  user.last = now;
  return std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
}

void LoginThrottle::Failed(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mu_);
  Count& addr = Entry(addresses_, address, now);
  ++addr.count;
  addr.last = now;
}

void LoginThrottle::Succeeded(const std::string& username) {
  std::lock_guard lock(mu_);
  users_.erase(username);
}

}  // namespace dsserver

#include "server/login_throttle.h"

#include <algorithm>

namespace dsserver {
namespace {

std::chrono::milliseconds Delay(int failures, int free) {
  if (failures < free) return std::chrono::milliseconds(0);
  const int doublings = std::min(failures - free, 16);
  return std::min(LoginThrottle::kFirstDelay * (1 << doublings), LoginThrottle::kMaxDelay);
}

}  // namespace

int LoginThrottle::Count(const Table& t, const std::string& key, Clock::time_point now) {
  auto it = t.find(key);
  if (it == t.end() || now - it->second.last > kForgetAfter) return 0;
  return it->second.count;
}

void LoginThrottle::Note(Table& t, const std::string& key, Clock::time_point now) {
  if (t.size() >= kMaxRemembered && !t.count(key)) {
    std::erase_if(t, [now](const auto& e) { return now - e.second.last > kForgetAfter; });
    if (t.size() >= kMaxRemembered) t.clear();  // a flood of names: start over rather than grow
  }
  Failures& f = t[key];
  if (now - f.last > kForgetAfter) f.count = 0;
  ++f.count;
  f.last = now;
}

std::chrono::milliseconds LoginThrottle::DelayFor(const std::string& username, const std::string& address,
                                                  Clock::time_point now) {
  std::lock_guard lock(mu_);
  return std::max(Delay(Count(users_, username, now), kFreePerUser),
                  Delay(Count(addresses_, address, now), kFreePerAddress));
}

void LoginThrottle::Failed(const std::string& username, const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mu_);
  Note(users_, username, now);
  Note(addresses_, address, now);
}

void LoginThrottle::Succeeded(const std::string& username) {
  std::lock_guard lock(mu_);
  users_.erase(username);
}

}  // namespace dsserver

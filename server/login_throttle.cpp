#include "server/login_throttle.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>

namespace dsserver {

LoginThrottle::LoginThrottle() {
  static_assert(sizeof secret_ == crypto_shorthash_KEYBYTES);
  if (sodium_init() < 0) std::abort();  // no random source: nothing here is safe
  // Keyed: names cannot be chosen to pile into one bucket of the table.
  crypto_shorthash_keygen(secret_);
}

uint64_t LoginThrottle::Key(char kind, const std::string& a, const std::string& b) const {
  std::string text(1, kind);
  text.append(a).push_back('\0');  // an address holds none, so a pair reads one way
  text.append(b);
  unsigned char out[crypto_shorthash_BYTES];
  crypto_shorthash(out, reinterpret_cast<const unsigned char*>(text.data()), text.size(), secret_);
  uint64_t k = 0;
  for (unsigned char byte : out) k = k << 8 | byte;
  return k;
}

std::chrono::milliseconds LoginThrottle::Delay(int count, int free) {
  if (count < free) return std::chrono::milliseconds(0);
  const int doublings = std::min(count - free, 16);
  return std::min(kFirstDelay * (1 << doublings), kMaxDelay);
}

LoginThrottle::Count* LoginThrottle::Entry(Table& t, uint64_t key, Clock::time_point now) {
  auto it = t.entries.find(key);
  if (it == t.entries.end()) {
    if (t.entries.size() >= kMaxRemembered && now >= t.nextSweep) {
      // Make room from what costs nothing to forget: counts past their
      // time, and counts still within their free tries. A name being
      // slowed is never forgotten because others arrive.
      std::erase_if(t.entries, [&](const auto& e) {
        const Count& c = e.second;
        return c.nextFree <= now && (now - c.last > kForgetAfter || c.count < t.free);
      });
      // Nearly all slowed: sweep again only after a while, not per try.
      if (t.entries.size() > kMaxRemembered - kMaxRemembered / 8) t.nextSweep = now + std::chrono::seconds(1);
    }
    if (t.entries.size() >= kMaxRemembered) return nullptr;
    it = t.entries.emplace(key, Count{}).first;
  }
  Count& c = it->second;
  if (now - c.last > kForgetAfter) c.count = 0;
  return &c;
}

std::chrono::milliseconds LoginThrottle::Attempt(const std::string& username, const std::string& address,
                                                 Clock::time_point now) {
  std::lock_guard lock(mu_);
  Count* user = Entry(users_, Key('u', username), now);
  Count* pair = Entry(pairs_, Key('p', address, username), now);
  Count* addr = Entry(addresses_, Key('a', address), now);
  // A try that cannot be counted (a flood of slowed names filled a
  // table) waits as long as the slowest.
  if (!user || !pair || !addr) return kMaxDelay;
  const auto named = std::max(Delay(user->count, users_.free), Delay(pair->count, pairs_.free));
  auto due = now;
  if (named.count() > 0) {
    due = std::max({now, user->nextFree, pair->nextFree}) + named;
    user->nextFree = std::max(user->nextFree, due);
    pair->nextFree = std::max(pair->nextFree, due);
  }
  // The address's wait is each try's own, not a turn behind other names.
  due = std::max(due, now + Delay(addr->count, addresses_.free));
  ++user->count;
  user->last = now;
  ++pair->count;
  pair->last = now;
  return std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
}

void LoginThrottle::Failed(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mu_);
  if (Count* addr = Entry(addresses_, Key('a', address), now)) {
    ++addr->count;
    addr->last = now;
  }
}

void LoginThrottle::Succeeded(const std::string& username, const std::string& address) {
  std::lock_guard lock(mu_);
  users_.entries.erase(Key('u', username));
  pairs_.entries.erase(Key('p', address, username));
}

}  // namespace dsserver

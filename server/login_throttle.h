#pragma once
// Slows password guessing: after a few tries for one username (from
// anywhere, and from one address), or many failed logins from one address,
// every further try waits longer before it is checked (right or wrong, so
// the wait tells nothing); tries for one name sent at once wait their turn
// one after another. The replies stay the same.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dsserver {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  // Tries for one username, counted on arrival: from anywhere, and from
  // one address (a right password from elsewhere clears only the first).
  static constexpr int kFreePerUser = 3;
  // Failed logins from one address. A school shares one address behind its
  // router, so this is loose, and its waits do not queue one name behind
  // another: a class logs in together past a few children's typing slips.
  static constexpr int kFreePerAddress = 60;
  static constexpr std::chrono::milliseconds kFirstDelay{250};
  static constexpr std::chrono::milliseconds kMaxDelay{8000};
  static constexpr std::chrono::minutes kForgetAfter{15};
  // Per table. Names are kept as keyed 64-bit digests, so memory stays
  // bounded (a few MB) however long the names are.
  static constexpr size_t kMaxRemembered = 100000;

  LoginThrottle();
  // A login try is arriving: counted against its username at once (so
  // tries sent together cannot all go first). How long it must wait.
  std::chrono::milliseconds Attempt(const std::string& username, const std::string& address,
                                    Clock::time_point now = Clock::now());
  // The try failed: counted against the address too.
  void Failed(const std::string& address, Clock::time_point now = Clock::now());
  // The right password: the username's count starts again, and so does
  // its count from this address (a guesser elsewhere stays slowed).
  void Succeeded(const std::string& username, const std::string& address);

 private:
  struct Count {
    int count = 0;
    Clock::time_point last;      // of the latest count
    Clock::time_point nextFree;  // a try waiting its turn holds it until then
  };
  struct Table {
    int free;  // counts before any wait
    std::unordered_map<uint64_t, Count> entries;
    Clock::time_point nextSweep;
  };
  uint64_t Key(char kind, const std::string& a, const std::string& b = "") const;
  // The key's entry, or null when the table is full of names that are
  // being slowed right now (then nothing is forgotten to make room).
  Count* Entry(Table& t, uint64_t key, Clock::time_point now);
  static std::chrono::milliseconds Delay(int count, int free);
  std::mutex mu_;
  unsigned char secret_[16];
  Table users_{kFreePerUser, {}, {}}, pairs_{kFreePerUser, {}, {}}, addresses_{kFreePerAddress, {}, {}};
};

}  // namespace dsserver

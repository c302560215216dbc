#pragma once
// Slows password guessing: after a few tries for one username, or failed
// logins from one address, every further try waits longer before it is
// checked (right or wrong, so the wait tells nothing), and tries sent at
// once wait their turn one after another. The replies stay the same.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dsserver {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFreePerUser = 3;
  // A classroom shares one address behind its router.
  static constexpr int kFreePerAddress = 10;
  static constexpr std::chrono::milliseconds kFirstDelay{250};
  static constexpr std::chrono::milliseconds kMaxDelay{8000};
  static constexpr std::chrono::minutes kForgetAfter{15};
  static constexpr size_t kMaxRemembered = 20000;  // per kind; memory stays bounded under a flood

  // A login try is arriving: counted against its username at once (so
  // tries sent together cannot all go first). How long it must wait.
  std::chrono::milliseconds Attempt(const std::string& username, const std::string& address,
                                    Clock::time_point now = Clock::now());
  // The try failed: counted against the address too.
  void Failed(const std::string& address, Clock::time_point now = Clock::now());
  // The right password: the username's count starts again.
  void Succeeded(const std::string& username);

 private:
  struct Count {
    int count = 0;
    Clock::time_point last;      // of the latest count
    Clock::time_point nextFree;  // a try waiting its turn holds it until then
  };
  using Table = std::unordered_map<std::string, Count>;
  static Count& Entry(Table& t, const std::string& key, Clock::time_point now);
  std::mutex mu_;
  Table users_, addresses_;
};

}  // namespace dsserver

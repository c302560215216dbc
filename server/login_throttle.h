#pragma once
// Slows password guessing: after a few failed logins for one username, or
// from one address, every further try waits longer before it is checked
// (right or wrong, so the wait tells nothing). The replies stay the same.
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

  std::chrono::milliseconds DelayFor(const std::string& username, const std::string& address,
                                     Clock::time_point now = Clock::now());
  void Failed(const std::string& username, const std::string& address, Clock::time_point now = Clock::now());
  void Succeeded(const std::string& username);

 private:
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };
  using Table = std::unordered_map<std::string, Failures>;
  static int Count(const Table& t, const std::string& key, Clock::time_point now);
  static void Note(Table& t, const std::string& key, Clock::time_point now);
  std::mutex mu_;
  Table users_, addresses_;
};

}  // namespace dsserver

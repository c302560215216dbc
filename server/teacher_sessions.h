#pragma once
// Logged-in teachers: a random token in a cookie, kept in memory only (a
// restart asks teachers to log in again), expiring after a working day.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dsserver {

class TeacherSessions {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::hours kLifetime{8};
  static constexpr size_t kMaxSessions = 2000;

  struct Session {
    std::string username, name;
    Clock::time_point expires;
  };
  // A new session's token (64 hex digits from the system's random source).
  std::string Create(const std::string& username, const std::string& name, Clock::time_point now = Clock::now());
  std::optional<Session> Find(const std::string& token, Clock::time_point now = Clock::now());
  void End(const std::string& token);

 private:
  std::mutex mu_;
  std::unordered_map<std::string, Session> sessions_;
};

}  // namespace dsserver

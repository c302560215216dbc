/*
 * Keeps sessions in a map from token to teacher, under one lock. Expired ones have no timer: they
 * go when Find meets them or when Create needs room.
 */
#include "server/teacher_sessions.h"

#include <sodium.h>

namespace dsserver {

std::string TeacherSessions::Create(const std::string& username, const std::string& name, Clock::time_point now) {
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // Two digits for each byte and the closing zero: 65.
  char hex[sizeof raw * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  std::lock_guard lock(mu_);
  if (sessions_.size() >= kMaxSessions) {
    std::erase_if(sessions_, [now](const auto& s) { return s.second.expires <= now; });
    // Still full, so a live session must go. All have the same lifetime, so this is the one
    // created first.
    if (sessions_.size() >= kMaxSessions) {  // drop the one closest to its end
      auto oldest = sessions_.begin();
      for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->second.expires < oldest->second.expires) oldest = it;
      sessions_.erase(oldest);
    }
  }
  sessions_[hex] = {username, name, now + kLifetime};
  return hex;
}

std::optional<TeacherSessions::Session> TeacherSessions::Find(const std::string& token, Clock::time_point now) {
  std::lock_guard lock(mu_);
  auto it = sessions_.find(token);
  if (it == sessions_.end()) return std::nullopt;
  if (it->second.expires <= now) {
    sessions_.erase(it);
    return std::nullopt;
  }
  // A copy, usable after the lock is released.
  return it->second;
}

void TeacherSessions::End(const std::string& token) {
  std::lock_guard lock(mu_);
  sessions_.erase(token);
}

}  // namespace dsserver

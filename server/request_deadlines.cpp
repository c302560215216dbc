#include "server/request_deadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace dsserver {
namespace {

std::string Peer(int fd) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return "";
  return std::string(reinterpret_cast<const char*>(&a), len);
}

}  // namespace

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds limit) : limit_(limit), watcher_([this] { Watch(); }) {}

RequestDeadlines::~RequestDeadlines() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  watcher_.join();
}

void RequestDeadlines::Waiting(int fd) {
  std::string peer = Peer(fd);
  std::lock_guard lock(mu_);
  due_[fd] = {Clock::now() + limit_, std::move(peer)};
}

void RequestDeadlines::Received(int fd) {
  std::lock_guard lock(mu_);
  due_.erase(fd);
}

void RequestDeadlines::Closed(int fd) {
  std::lock_guard lock(mu_);
  due_.erase(fd);
}

void RequestDeadlines::Watch() {
  // Checked a few times per limit: a late cut by a tenth of it is fine.
  const auto tick = std::clamp(limit_ / 10, std::chrono::milliseconds(20), std::chrono::milliseconds(1000));
  std::unique_lock lock(mu_);
  while (!cv_.wait_for(lock, tick, [this] { return stopping_; })) {
    const auto now = Clock::now();
    for (auto it = due_.begin(); it != due_.end();) {
      if (it->second.at <= now) {
        // The library sees the end of the stream and closes the connection
        // itself; Closed() cannot run while this lock is held.
        if (!it->second.peer.empty() && Peer(it->first) == it->second.peer) shutdown(it->first, SHUT_RDWR);
        it = due_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace dsserver

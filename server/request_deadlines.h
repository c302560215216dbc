#pragma once
// A whole-request time limit. The HTTP library's time-out counts from the
// last byte, so a client that sends one byte every few seconds would hold
// its connection for ever; here each request must be in completely within
// the limit of its connection being ready for it (opened, or the previous
// reply sent), or the connection is shut. Answering is not timed.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace dsserver {

class RequestDeadlines {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RequestDeadlines(std::chrono::milliseconds limit);
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // The connection on socket `fd` waits for a request from now on.
  void Waiting(int fd);
  // Its request is in: no limit until Waiting again.
  void Received(int fd);
  // Must come before the socket is closed, so a reused number is never shut.
  void Closed(int fd);

 private:
  void Watch();
  const std::chrono::milliseconds limit_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  struct Due {
    Clock::time_point at;
    std::string peer;  // checked before a cut: never another connection on a reused number
  };
  std::unordered_map<int, Due> due_;
  std::thread watcher_;
};

}  // namespace dsserver

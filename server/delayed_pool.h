#pragma once
// A few worker threads running jobs, each no earlier than its due time. A
// job waiting for its time holds no thread. Bounded: a full pool refuses,
// and so does one whose share for a key (a username, an address) is taken,
// so no one sender fills the queue for everyone.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dsserver {

class DelayedPool {
 public:
  using Clock = std::chrono::steady_clock;
  // `cancelled`: the pool is closing and the job should only finish up.
  using Job = std::function<void(bool cancelled)>;

  DelayedPool(int workers, size_t maxPending);
  ~DelayedPool();
  DelayedPool(const DelayedPool&) = delete;
  DelayedPool& operator=(const DelayedPool&) = delete;

  // At most `most` jobs of one key wait at once.
  struct Share {
    std::string key;
    size_t most;
  };
  // False when the pool is full or closed, or a share is taken; the job is
  // not run then.
  bool Submit(std::chrono::milliseconds delay, Job job, std::vector<Share> shares = {});
  // Runs every job not yet started with cancelled = true and waits for
  // the running ones.
  void Close();

 private:
  struct Pending {
    Job job;
    std::vector<std::string> keys;
  };
  void Work();
  void Release(const std::vector<std::string>& keys);  // under mu_
  std::mutex mu_;
  std::condition_variable cv_;
  std::multimap<Clock::time_point, Pending> pending_;  // equal times keep their order
  std::unordered_map<std::string, size_t> perKey_;     // waiting jobs by share key
  size_t maxPending_;
  bool closed_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace dsserver

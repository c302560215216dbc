#pragma once
// A few worker threads running jobs, each no earlier than its due time. A
// job waiting for its time holds no thread. Bounded: a full pool refuses.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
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

  // False when the pool is full or closed; the job is not run then.
  bool Submit(std::chrono::milliseconds delay, Job job);
  // Runs every job not yet started with cancelled = true and waits for
  // the running ones.
  void Close();

 private:
  void Work();
  std::mutex mu_;
  std::condition_variable cv_;
  std::multimap<Clock::time_point, Job> pending_;  // equal times keep their order
  size_t maxPending_;
  bool closed_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace dsserver

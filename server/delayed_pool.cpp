/*
 * Worker threads sleep until the earliest due time in an ordered map, take that job out under the
 * lock and run it unlocked. Submit counts a job against its share keys, and Work gives the counts
 * back just before the job starts, so a running job holds no share. Close runs what is left as
 * cancelled on its caller's thread, then joins the workers.
 */
#include "server/delayed_pool.h"

namespace dsserver {

DelayedPool::DelayedPool(int workers, size_t maxPending) : maxPending_(maxPending) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

DelayedPool::~DelayedPool() { Close(); }

bool DelayedPool::Submit(std::chrono::milliseconds delay, Job job, std::vector<Share> shares) {
  {
    std::lock_guard lock(mu_);
    if (closed_ || pending_.size() >= maxPending_) return false;
    // Every share is checked before any is counted, so a refusal changes no count.
    for (const auto& s : shares)
      if (auto it = perKey_.find(s.key); it != perKey_.end() && it->second >= s.most) return false;
    std::vector<std::string> keys;
    for (auto& s : shares) {
      ++perKey_[s.key];
      keys.push_back(std::move(s.key));
    }
    pending_.emplace(Clock::now() + delay, Pending{std::move(job), std::move(keys)});
  }
  cv_.notify_all();  // a sooner job may change every worker's wait
  return true;
}

void DelayedPool::Work() {
  std::unique_lock lock(mu_);
  while (true) {
    if (closed_) return;
    if (pending_.empty()) {
      cv_.wait(lock);
      continue;
    }
    // A copy, since another worker may erase the entry while this one waits unlocked.
    const auto due = pending_.begin()->first;
    if (Clock::now() < due) {
      cv_.wait_until(lock, due);
      continue;
    }
    Job job = std::move(pending_.begin()->second.job);
    Release(pending_.begin()->second.keys);
    pending_.erase(pending_.begin());
    lock.unlock();
    job(false);
    lock.lock();
  }
}

void DelayedPool::Release(const std::vector<std::string>& keys) {
  for (const auto& k : keys)
    if (auto it = perKey_.find(k); it != perKey_.end() && --it->second == 0) perKey_.erase(it);
}

void DelayedPool::Close() {
  std::multimap<Clock::time_point, Pending> left;
  {
    std::lock_guard lock(mu_);
    if (closed_ && workers_.empty()) return;
    closed_ = true;
    left.swap(pending_);
    perKey_.clear();
  }
  cv_.notify_all();
  // Run outside the lock: a job that calls Submit here gets false, not a deadlock.
  for (auto& [due, p] : left) p.job(true);
  for (auto& t : workers_) t.join();
  workers_.clear();
}

}  // namespace dsserver

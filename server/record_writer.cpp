/*
 * Queues submitted records and stores them in batches on one background thread. Submit appends
 * under the mutex and wakes Write, which moves out up to kMaxBatch entries, stores them, and hands
 * each callback its own result.
 */
#include "server/record_writer.h"

namespace dsserver {

RecordWriter::RecordWriter(Database& db, size_t maxWaiting)
    : db_(db), maxWaiting_(maxWaiting), thread_([this] { Write(); }) {}

RecordWriter::~RecordWriter() { Close(); }

bool RecordWriter::Submit(Record r, std::string key, Done done, PlayFacts play) {
  {
    std::lock_guard lock(mu_);
    if (closed_ || waiting_.size() >= maxWaiting_) return false;
    waiting_.push_back({{std::move(r), std::move(key), std::move(play)}, std::move(done)});
  }
  cv_.notify_one();
  return true;
}

void RecordWriter::Close() {
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
  }
  cv_.notify_one();
  // Close must not be called from a done callback, which runs on the very thread awaited here.
  thread_.join();
}

void RecordWriter::Write() {
  std::vector<Waiting> taken;
  std::vector<Database::KeyedRecord> batch;
  while (true) {
    {
      std::unique_lock lock(mu_);
      cv_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // closed, and everything written
      const size_t n = std::min(waiting_.size(), kMaxBatch);
      taken.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.begin() + n));
      waiting_.erase(waiting_.begin(), waiting_.begin() + n);
    }
    batch.clear();
    for (const auto& w : taken) batch.push_back(w.record);
    // Runs without the lock, so Submit can go on queueing during the commit.
    const auto results = db_.StoreRecords(batch);
    for (size_t i = 0; i < taken.size(); ++i) taken[i].done(results[i]);
    taken.clear();
  }
}

}  // namespace dsserver

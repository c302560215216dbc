#pragma once
// Stores records from many connections at once in shared transactions:
// whatever arrived while the last commit was on its way goes into the next.
// A sender hears back only after the commit that holds its record.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/database.h"

namespace dsserver {

class RecordWriter {
 public:
  using Done = std::function<void(Database::StoreResult)>;
  static constexpr size_t kMaxBatch = 512;

  RecordWriter(Database& db, size_t maxWaiting);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // False when too many are waiting or the writer is closed; `done` is not
  // called then. Else `done` runs on the writer's thread.
  bool Submit(Record r, std::string key, Done done, PlayFacts play = {});
  // Stores what is waiting, then stops.
  void Close();

 private:
  struct Waiting {
    Database::KeyedRecord record;
    Done done;
  };
  void Write();
  Database& db_;
  const size_t maxWaiting_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Waiting> waiting_;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace dsserver

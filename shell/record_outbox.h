#pragma once
// Game records that have not reached the school server yet, kept in
// outbox.json of the data folder. A record is written here before its first
// post and leaves only once the server has answered it with a 2xx, so no
// network failure, time-out or ended process loses it. Each record carries
// a random key, sent as Idempotency-Key with every post of it, so a retry
// after a lost reply is never stored twice.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace shell {

struct OutboxEntry {
  OutboxEntry() = default;
  OutboxEntry(std::string k, std::array<std::string, 6> f) : key(std::move(k)), fields(std::move(f)) {}

  std::string key;                   // random UUID, fixed when the record enters
  std::array<std::string, 6> fields; // gameId, studentId, level, score, time, data
  // Sent beside the six as "endedAt" and "playMode", which a school server
  // that reads only the six ignores: when the game ended (UTC,
  // "2027-01-04T09:30:05Z") and how it was played ("tap", "drag",
  // "switch1", "switch2"). Empty in a record from an older outbox.
  std::string endedAt, playMode;
  // Kept in the file only when set, so a file without them (an older one)
  // reads as a record nobody has refused yet.
  int refusals = 0;       // 4xx answers (not 408/429) so far
  std::string lastError;  // the last failed post's error and the start of the reply, for the log
  int lastStatus = 0;     // its HTTP status (0: none came), for the teacher's screen
  // This run only: a restart tries every record once at start.
  int failedPosts = 0;    // posts in a row that did not deliver it
  double nextTry = 0;     // game clock (Time::Exact) before which it waits
  bool lastRefused = false;  // its wait is for a refusal, not for a server that was away
};

class RecordOutbox {
 public:
  static constexpr const char* kFileName = "outbox.json";

  RecordOutbox() = default;
  explicit RecordOutbox(std::string file) : file_(std::move(file)) {}

  // Reads the file. A missing file is an empty outbox. A damaged or
  // unreadable one is moved aside (outbox.json.damaged-N, for a person to
  // look at) and the records that could be read are kept; it is logged.
  void Load();
  // Adds a record and writes the file at once. False when the write failed:
  // the record is then kept in memory for this run only.
  bool Add(OutboxEntry entry);
  // Forgets a record in memory; Save() puts the change on disk. Removals may
  // wait: a record sent again after a crash is answered as a repeat.
  bool Remove(const std::string& key);
  bool Save();
  void Clear() { entries_.clear(); }  // in memory; Save() puts it on disk

  const std::vector<OutboxEntry>& Entries() const { return entries_; }
  const OutboxEntry* Find(const std::string& key) const;
  OutboxEntry* Find(const std::string& key);
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  const std::string& File() const { return file_; }

  static std::string NewKey();  // version 4 UUID from the system's random source
  static std::string Encode(const std::vector<OutboxEntry>& entries);
  // False when the text is not an outbox; `entries` gets what could be read.
  static bool Decode(const std::string& text, std::vector<OutboxEntry>& entries, std::string& why);

 private:
  std::string file_;
  std::vector<OutboxEntry> entries_;
};

}  // namespace shell

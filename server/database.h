#pragma once
// The server's store: accounts, teachers and game records.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dsserver {

struct Student {
  std::string username;
  std::string studentId;
  std::string name;
  std::string passwordHash;
};

struct Teacher {
  std::string username;
  std::string name;
  std::string passwordHash;
};

// One game record: the six fields as they were received.
struct Record {
  std::string gameId, studentId, level, score, time, data;
  bool operator==(const Record&) const = default;
  std::string Line() const;  // gameId,studentId,level,score,time,data
};

// A lookup's outcome: what was found (nothing: no such entry), unless the
// store could not answer at all (a damaged file, a lost connection), which
// must never read as "no such entry".
template <class T>
struct Lookup {
  std::optional<T> found;
  bool failed = false;
};

// What the app says of a game besides the six fields: when it ended (UTC,
// "2027-01-04T09:30:00Z") and how it was played ("tap", "drag", "switch1",
// "switch2"); empty when not sent (a record from before, or another app).
struct PlayFacts {
  std::string endedAt, mode;
};

// A stored record with when it arrived (UTC, ISO 8601).
struct StoredRecord {
  Record record;
  std::string receivedAt;
  long long id = 0;  // the store's order; set by RecordsAfter only
  PlayFacts play;
};

// A student with the latest of their records, for the class list.
struct StudentActivity {
  Student student;  // without the password hash
  std::string lastActivity;  // empty: no record yet
  int records = 0;
};

// The store behind the server: one SQLite file (a school's machine), or a
// PostgreSQL database shared by several server processes (a district).
// Every statement with data in it is parameterised; a record is
// acknowledged only after its commit; an Idempotency-Key is stored once.
class Database {
 public:
  // CreateIfMissing makes a new store only where there is none (no file);
  // an existing file must be a whole store of this server, never emptied
  // or given a schema it lacked.
  enum class Mode { CreateIfMissing, MustExist };
  // `target`: a file path, or a postgresql:// (postgres://) URL. Null on
  // failure, with the reason in *error (never a password).
  static std::unique_ptr<Database> Open(const std::string& target, Mode mode, std::string* error);
  static bool IsPostgresUrl(const std::string& target);
  virtual ~Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  enum class AddResult { Added, UsernameTaken, Failed };
  virtual AddResult AddStudent(const Student& s) = 0;
  virtual bool SetPasswordHash(const std::string& username, const std::string& hash) = 0;
  virtual Lookup<Student> FindStudent(const std::string& username) = 0;
  virtual AddResult AddTeacher(const Teacher& t) = 0;
  virtual Lookup<Teacher> FindTeacher(const std::string& username) = 0;
  // Null when a step failed, as for Records().
  virtual std::optional<std::vector<StudentActivity>> ClassList() = 0;
  virtual std::optional<std::vector<StoredRecord>> RecordsOf(const std::string& studentId) = 0;  // oldest first
  virtual std::optional<std::vector<StoredRecord>> StoredRecords() = 0;  // every record, oldest first
  // At most `limit` records stored after the one numbered `afterId`, in
  // order, with their numbers; afterId -1: only the last one, if any (where
  // a live page starts).
  virtual std::optional<std::vector<StoredRecord>> RecordsAfter(long long afterId, int limit) = 0;

  enum class StoreResult {
    Stored,       // committed
    Repeat,       // the key was seen with the same fields: nothing stored
    KeyConflict,  // the key was seen with other fields: nothing stored
    Failed,       // not stored
  };
  // `key` empty: no idempotency key, the record is always stored.
  StoreResult StoreRecord(const Record& r, const std::string& key, const PlayFacts& play = {}) {
    return StoreRecords({{r, key, play}})[0];
  }
  struct KeyedRecord {
    Record record;
    std::string key;
    PlayFacts play;  // stored beside, never compared: a repeat is the six fields'
  };
  // Several records in one transaction, so one commit (one flush to disk)
  // serves them all; a result per record, in order. A key met twice in
  // one batch is a repeat (or a conflict) of its first.
  virtual std::vector<StoreResult> StoreRecords(const std::vector<KeyedRecord>& batch) = 0;
  // Every record, oldest first; null when any step failed (a damaged file),
  // never a part of the list.
  virtual std::optional<std::vector<Record>> Records() = 0;
  // The store's own consistency check: empty when sound, else what is wrong.
  virtual std::vector<std::string> Check() = 0;
  virtual std::string LastError() = 0;

 protected:
  Database() = default;
};

}  // namespace dsserver

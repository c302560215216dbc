#pragma once
// The server's store: accounts and game records in one SQLite file (WAL,
// synchronous FULL). Every statement with data in it is parameterised. One
// connection, used by one request at a time.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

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

// A stored record with when it arrived (UTC, ISO 8601).
struct StoredRecord {
  Record record;
  std::string receivedAt;
};

// A student with the latest of their records, for the class list.
struct StudentActivity {
  Student student;  // without the password hash
  std::string lastActivity;  // empty: no record yet
  int records = 0;
};

class Database {
 public:
  enum class Mode { CreateIfMissing, MustExist };
  // Null on failure, with the reason in *error.
  static std::unique_ptr<Database> Open(const std::string& path, Mode mode, std::string* error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  enum class AddResult { Added, UsernameTaken, Failed };
  AddResult AddStudent(const Student& s);
  bool SetPasswordHash(const std::string& username, const std::string& hash);
  std::optional<Student> FindStudent(const std::string& username);
  AddResult AddTeacher(const Teacher& t);
  std::optional<Teacher> FindTeacher(const std::string& username);
  // Null when a step failed, as for Records().
  std::optional<std::vector<StudentActivity>> ClassList();
  std::optional<std::vector<StoredRecord>> RecordsOf(const std::string& studentId);  // oldest first
  std::optional<std::vector<StoredRecord>> StoredRecords();  // every record, oldest first

  enum class StoreResult {
    Stored,       // committed
    Repeat,       // the key was seen with the same fields: nothing stored
    KeyConflict,  // the key was seen with other fields: nothing stored
    Failed,       // not stored
  };
  // `key` empty: no idempotency key, the record is always stored.
  StoreResult StoreRecord(const Record& r, const std::string& key);
  struct KeyedRecord {
    Record record;
    std::string key;
  };
  // Several records in one transaction, so one commit (one flush to disk)
  // serves them all; a result per record, in order. A key met twice in
  // one batch is a repeat (or a conflict) of its first.
  std::vector<StoreResult> StoreRecords(const std::vector<KeyedRecord>& batch);
  // Every record, oldest first; null when any step failed (a damaged file),
  // never a part of the list.
  std::optional<std::vector<Record>> Records();
  // The store's own consistency check: empty when sound, else what is wrong.
  std::vector<std::string> Check();

  std::string JournalMode();
  std::string LastError();

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql);
  void Rollback();
  sqlite3* db_;
  std::mutex mu_;
  std::string lastError_;
};

}  // namespace dsserver

#pragma once
// The store in one SQLite file (WAL, synchronous FULL). One connection,
// used by one request at a time.
#include <mutex>

#include "server/database.h"

// Named here so that users of this header do not need sqlite3.h.
struct sqlite3;

namespace dsserver {

class SqliteDatabase : public Database {
 public:
  static std::unique_ptr<Database> Open(const std::string& path, Mode mode, std::string* error);
  ~SqliteDatabase() override;

  AddResult AddStudent(const Student& s) override;
  bool SetPasswordHash(const std::string& username, const std::string& hash) override;
  Lookup<Student> FindStudent(const std::string& username) override;
  AddResult AddTeacher(const Teacher& t) override;
  Lookup<Teacher> FindTeacher(const std::string& username) override;
  std::optional<std::vector<StudentActivity>> ClassList() override;
  std::optional<std::vector<StoredRecord>> RecordsOf(const std::string& studentId) override;
  std::optional<std::vector<StoredRecord>> StoredRecords() override;
  std::optional<std::vector<StoredRecord>> RecordsAfter(long long afterId, int limit) override;
  bool AddPlayColumns();
  std::vector<StoreResult> StoreRecords(const std::vector<KeyedRecord>& batch) override;
  std::optional<std::vector<Record>> Records() override;
  std::vector<std::string> Check() override;
  std::string LastError() override;
  std::string JournalMode();

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql);
  // An existing file: this server's schema, readable. Else *error says why.
  bool IsOurStore(const std::string& path, std::string* error);
  void Rollback();
  sqlite3* db_;
  std::mutex mu_;
  std::string lastError_;
};

}  // namespace dsserver

#pragma once
// The store in a PostgreSQL database, for a district's servers: several
// server processes may share one database. The same tables and guarantees
// as the SQLite file; Idempotency-Keys are unique in the database, so a
// record posted to two servers at once is stored once.
#include <mutex>

#include "server/database.h"

struct pg_conn;

namespace dsserver {

class PostgresDatabase : public Database {
 public:
  // `url`: postgresql://user@host:port/dbname. A password belongs in
  // PGPASSWORD or a password file, not in the URL (command lines are
  // visible to every user of the machine).
  static std::unique_ptr<Database> Open(const std::string& url, Mode mode, std::string* error);
  ~PostgresDatabase() override;

  AddResult AddStudent(const Student& s) override;
  bool SetPasswordHash(const std::string& username, const std::string& hash) override;
  Lookup<Student> FindStudent(const std::string& username) override;
  AddResult AddTeacher(const Teacher& t) override;
  Lookup<Teacher> FindTeacher(const std::string& username) override;
  std::optional<std::vector<StudentActivity>> ClassList() override;
  std::optional<std::vector<StoredRecord>> RecordsOf(const std::string& studentId) override;
  std::optional<std::vector<StoredRecord>> StoredRecords() override;
  std::optional<std::vector<StoredRecord>> RecordsAfter(long long afterId, int limit) override;
  std::vector<StoreResult> StoreRecords(const std::vector<KeyedRecord>& batch) override;
  std::optional<std::vector<Record>> Records() override;
  std::vector<std::string> Check() override;
  std::string LastError() override;

 private:
  class Result;
  explicit PostgresDatabase(pg_conn* conn) : conn_(conn) {}
  // Runs one statement with text parameters; a dropped connection is
  // opened again once, outside a transaction.
  Result Run(const char* sql, const std::vector<std::string>& params = {}, bool mayRetry = true);
  std::optional<std::vector<StoredRecord>> Stored(const std::string& sql, const std::vector<std::string>& params);
  AddResult Add(const char* sql, const std::vector<std::string>& params);
  pg_conn* conn_;
  std::mutex mu_;
  std::string lastError_;
};

}  // namespace dsserver

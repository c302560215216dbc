/*
 * Keeps students, teachers and play records in PostgreSQL over one libpq connection. Open
 * connects, checks or creates the tables, and hands out the object only when that worked. From
 * then on the public methods take the mutex, directly or through Add and Stored, send their SQL
 * through Run, which expects the lock to be held, and turn the Result into plain values. Run also
 * keeps the latest failure's message for LastError. After Open, only StoreRecords spans several
 * statements with a transaction, so it decides which of them may reconnect.
 */
#include "server/postgres_database.h"

#include <libpq-fe.h>

#include <algorithm>
#include <numeric>

namespace dsserver {

// Runs at every start of a server, so each statement must do nothing when its table, column or
// index is already there. The ALTER lines bring a records table without these two columns up to
// date. UNIQUE lets any number of NULLs through, so records without a key never collide.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS students(
  id BIGSERIAL PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  student_id TEXT NOT NULL,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  id BIGSERIAL PRIMARY KEY,
  game_id TEXT NOT NULL,
  student_id TEXT NOT NULL,
  level TEXT NOT NULL,
  score TEXT NOT NULL,
  time TEXT NOT NULL,
  data TEXT NOT NULL,
  idempotency_key TEXT UNIQUE,
  received_at TEXT NOT NULL DEFAULT to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'));
ALTER TABLE records ADD COLUMN IF NOT EXISTS played_at TEXT;
ALTER TABLE records ADD COLUMN IF NOT EXISTS play_mode TEXT;
CREATE INDEX IF NOT EXISTS records_by_student ON records(student_id, id);
CREATE TABLE IF NOT EXISTS teachers(
  id BIGSERIAL PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL);
)sql";

// One statement's outcome, cleared on scope exit.
class PostgresDatabase::Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  // The source gives up its pointer, so each PGresult is cleared once; PQclear ignores null.
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  // libpq returns a null result when it runs out of memory or cannot send the statement; that
  // counts as a failure here.
  bool ok() const {
    const auto s = r_ ? PQresultStatus(r_) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
  int rows() const { return r_ ? PQntuples(r_) : 0; }
  // SQL NULL and an empty text both come back as "". Call it only after ok() and with a row below
  // rows(), since r_ is not tested here.
  std::string Text(int row, int col) const {
    return PQgetisnull(r_, row, col) ? std::string() : std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
  }
  // The five-character SQLSTATE, empty when none.
  std::string State() const {
    const char* s = r_ ? PQresultErrorField(r_, PG_DIAG_SQLSTATE) : nullptr;
    return s ? s : "";
  }
  std::string Message() const {
    const char* m = r_ ? PQresultErrorMessage(r_) : nullptr;
    std::string out = m && *m ? m : "no reply from PostgreSQL";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }

 private:
  PGresult* r_;
};

namespace {

constexpr const char* kUniqueViolation = "23505";

// Columns 0 to 5 must be game_id, student_id, level, score, time and data, so every SELECT read
// through here starts with these six. The parameter is auto because Result is a private class that
// a free function cannot name.
Record ReadRecord(const auto& r, int row) {
  return Record{r.Text(row, 0), r.Text(row, 1), r.Text(row, 2), r.Text(row, 3), r.Text(row, 4), r.Text(row, 5)};
}

}  // namespace

std::unique_ptr<Database> PostgresDatabase::Open(const std::string& url, Mode mode, std::string* error) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    // libpq's message names host and port, never the password.
    std::string why = conn ? PQerrorMessage(conn) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    *error = "cannot connect to the PostgreSQL database: " + why;
    // A failed connection still has to be freed, and only after its message has been copied, since
    // the text belongs to conn.
    PQfinish(conn);
    return nullptr;
  }
  // From here on the destructor closes the connection on every early return.
  std::unique_ptr<PostgresDatabase> db(new PostgresDatabase(conn));
  if (PQsetClientEncoding(conn, "UTF8") != 0) {
    *error = "the PostgreSQL database does not take UTF-8 text";
    return nullptr;
  }
  if (mode == Mode::MustExist) {
    // The tools read the store as it is, and make nothing.
    Result r = db->Run("SELECT to_regclass('students') IS NOT NULL AND to_regclass('records') IS NOT NULL AND "
                       "to_regclass('teachers') IS NOT NULL", {}, false);
    if (!r.ok()) {
      *error = "could not read the PostgreSQL database: " + r.Message();
      return nullptr;
    }
    if (r.Text(0, 0) != "t") {
      *error = "the PostgreSQL database has no school server tables (serve makes them)";
      return nullptr;
    }
    return db;
  }
  // Servers starting at once must not race to make the tables; "already
  // exists, skipping" notices are not news.
  for (const char* step : {"BEGIN", "SET LOCAL client_min_messages = warning", "SELECT pg_advisory_xact_lock(52120171)",
                           kSchema, "COMMIT"}) {
    // No retry: a new connection would have lost the BEGIN and the advisory lock, and the
    // remaining steps would run unprotected. The lock belongs to the transaction, so COMMIT frees
    // it.
    Result r = db->Run(step, {}, false);
    if (!r.ok()) {
      *error = "could not prepare the PostgreSQL tables: " + r.Message();
      // No ROLLBACK needed: destroying db closes the connection, and the server drops the open
      // transaction.
      return nullptr;
    }
  }
  return db;
}

PostgresDatabase::~PostgresDatabase() { PQfinish(conn_); }

PostgresDatabase::Result PostgresDatabase::Run(const char* sql, const std::vector<std::string>& params, bool mayRetry) {
  std::vector<const char*> values;
  for (const auto& p : params) values.push_back(p.c_str());
  auto exec = [&] {
    // Without parameters, a text of several statements (the schema) is fine.
    return params.empty() ? PQexec(conn_, sql)
                          : PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                         nullptr, 0);
  };
  PGresult* raw = exec();
  // Only a lost connection leads to a second try; an SQL error leaves the connection good and is
  // returned at once. Inside a transaction pass mayRetry as false, or the statement would run
  // alone on a fresh connection.
  if (mayRetry && PQstatus(conn_) == CONNECTION_BAD) {
    PQclear(raw);
    PQreset(conn_);
    raw = exec();
  }
  Result r(raw);
  // Success does not clear the text, so a ROLLBACK that works keeps the message of the statement
  // that failed before it.
  if (!r.ok()) lastError_ = r.Message();
  return r;
}

std::string PostgresDatabase::LastError() {
  std::lock_guard lock(mu_);
  return lastError_;
}

Database::AddResult PostgresDatabase::Add(const char* sql, const std::vector<std::string>& params) {
  std::lock_guard lock(mu_);
  Result r = Run(sql, params);
  if (r.ok()) return AddResult::Added;
  // Besides the generated id, username is the one unique column in both tables, so a unique
  // violation is read as a taken name.
  return r.State() == kUniqueViolation ? AddResult::UsernameTaken : AddResult::Failed;
}

Database::AddResult PostgresDatabase::AddStudent(const Student& s) {
  return Add("INSERT INTO students(username, student_id, name, password_hash) VALUES($1, $2, $3, $4)",
             {s.username, s.studentId, s.name, s.passwordHash});
}

Database::AddResult PostgresDatabase::AddTeacher(const Teacher& t) {
  return Add("INSERT INTO teachers(username, name, password_hash) VALUES($1, $2, $3)",
             {t.username, t.name, t.passwordHash});
}

bool PostgresDatabase::SetPasswordHash(const std::string& username, const std::string& hash) {
  std::lock_guard lock(mu_);
  // RETURNING makes the UPDATE yield a row for each change, so an unknown username shows as
  // success with zero rows and gives false.
  Result r = Run("UPDATE students SET password_hash = $1 WHERE username = $2 RETURNING id", {hash, username});
  return r.ok() && r.rows() == 1;
}

Lookup<Student> PostgresDatabase::FindStudent(const std::string& username) {
  std::lock_guard lock(mu_);
  Result r = Run("SELECT username, student_id, name, password_hash FROM students WHERE username = $1", {username});
  // A failed query is marked by the second value, while an unknown username gives a default
  // Lookup, so callers can tell the two apart.
  if (!r.ok()) return {std::nullopt, true};
  if (r.rows() != 1) return {};
  return {Student{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3)}};
}

Lookup<Teacher> PostgresDatabase::FindTeacher(const std::string& username) {
  std::lock_guard lock(mu_);
  Result r = Run("SELECT username, name, password_hash FROM teachers WHERE username = $1", {username});
  if (!r.ok()) return {std::nullopt, true};
  if (r.rows() != 1) return {};
  return {Teacher{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2)}};
}

// All or nothing: either the whole batch is committed or every result is Failed. results[i]
// belongs to batch[i], whatever order the inserts run in.
std::vector<Database::StoreResult> PostgresDatabase::StoreRecords(const std::vector<KeyedRecord>& batch) {
  std::lock_guard lock(mu_);
  std::vector<StoreResult> results(batch.size(), StoreResult::Failed);
  // Keys in one order in every server's transactions: two batches waiting
  // on each other's keys would deadlock.
  std::vector<size_t> order(batch.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal keys keep their batch order. Keys b, a, b are handled as 1, 0, 2: entry 0 is
  // stored, and entry 2 then finds its row and becomes Repeat or KeyConflict.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return batch[a].key < batch[b].key; });
  // BEGIN may reconnect, as nothing is open yet; every later statement passes false.
  if (!Run("BEGIN").ok()) return results;
  auto fail = [&] {
    Run("ROLLBACK", {}, false);
    // Entries already marked Stored are undone by the rollback, so they must go back to Failed.
    std::fill(results.begin(), results.end(), StoreResult::Failed);
    return results;
  };
  for (size_t i : order) {
    const auto& [r, key, play] = batch[i];
    const std::vector<std::string> fields = {r.gameId, r.studentId, r.level, r.score, r.time, r.data, play.endedAt, play.mode};
    if (key.empty()) {
      if (!Run("INSERT INTO records(game_id, student_id, level, score, time, data, played_at, play_mode) "
               "VALUES($1, $2, $3, $4, $5, $6, NULLIF($7, ''), NULLIF($8, ''))",
               fields, false)
               .ok())
        return fail();
      results[i] = StoreResult::Stored;
      continue;
    }
    auto withKey = fields;
    withKey.push_back(key);
    // Another server's insert of the same key is waited for, then seen.
    Result ins = Run(
        "INSERT INTO records(game_id, student_id, level, score, time, data, played_at, play_mode, idempotency_key) "
        "VALUES($1, $2, $3, $4, $5, $6, NULLIF($7, ''), NULLIF($8, ''), $9) ON CONFLICT (idempotency_key) DO NOTHING "
        "RETURNING id",
        withKey, false);
    if (!ins.ok()) return fail();
    // DO NOTHING returns no row when the key exists, so one row means this insert took place.
    if (ins.rows() == 1) {
      results[i] = StoreResult::Stored;
      continue;
    }
    Result seen = Run("SELECT game_id, student_id, level, score, time, data FROM records WHERE idempotency_key = $1",
                      {key}, false);
    if (!seen.ok() || seen.rows() != 1) return fail();
    // Only the six selected columns are compared: a resend that differs just in played_at or
    // play_mode is still a Repeat.
    results[i] = ReadRecord(seen, 0) == r ? StoreResult::Repeat : StoreResult::KeyConflict;
  }
  // If the reply to COMMIT is lost, the result is Failed although the server may have committed;
  // sending the record again with its key then gives Repeat.
  if (!Run("COMMIT", {}, false).ok()) return fail();
  return results;
}

std::optional<std::vector<Record>> PostgresDatabase::Records() {
  std::lock_guard lock(mu_);
  Result r = Run("SELECT game_id, student_id, level, score, time, data FROM records ORDER BY id");
  if (!r.ok()) return std::nullopt;
  std::vector<Record> out;
  for (int i = 0; i < r.rows(); ++i) out.push_back(ReadRecord(r, i));
  return out;
}

// The columns Stored reads.
const std::string kStored =
    "SELECT game_id, student_id, level, score, time, data, received_at, COALESCE(played_at, ''), "
    "COALESCE(play_mode, ''), id FROM records ";

// The sql must start with kStored, because columns are read by position: 0 to 5 the record, 6
// received_at, 7 and 8 the play facts, 9 the id. nullopt means the query failed; no matches give
// an empty vector.
std::optional<std::vector<StoredRecord>> PostgresDatabase::Stored(const std::string& sql,
                                                                   const std::vector<std::string>& params) {
  std::lock_guard lock(mu_);
  Result r = Run(sql.c_str(), params);
  if (!r.ok()) return std::nullopt;
  std::vector<StoredRecord> out;
  for (int i = 0; i < r.rows(); ++i)
    out.push_back({ReadRecord(r, i), r.Text(i, 6), std::stoll(r.Text(i, 9)), {r.Text(i, 7), r.Text(i, 8)}});
  return out;
}

std::optional<std::vector<StoredRecord>> PostgresDatabase::RecordsOf(const std::string& studentId) {
  return Stored(
      kStored + "WHERE student_id = $1 ORDER BY id",
      {studentId});
}

std::optional<std::vector<StoredRecord>> PostgresDatabase::StoredRecords() {
  return Stored(kStored + "ORDER BY id", {});
}

std::optional<std::vector<StoredRecord>> PostgresDatabase::RecordsAfter(long long afterId, int limit) {
  // A negative afterId asks for the newest record alone and ignores limit. With ids 5, 6 and 9, -1
  // gives 9, while afterId 5 with limit 1 gives 6.
  if (afterId < 0) return Stored(kStored + "ORDER BY id DESC LIMIT 1", {});
  return Stored(kStored + "WHERE id > $1::bigint ORDER BY id LIMIT $2::integer",
                {std::to_string(afterId), std::to_string(limit)});
}

std::optional<std::vector<StudentActivity>> PostgresDatabase::ClassList() {
  std::lock_guard lock(mu_);
  // The LEFT JOIN keeps students without records: COUNT(r.id) skips the NULL and gives 0, and MAX
  // gives NULL, read as "". MAX works on text because received_at defaults to a fixed-width UTC
  // form that sorts by time.
  Result r = Run(
      "SELECT s.username, s.student_id, s.name, MAX(r.received_at), COUNT(r.id) FROM students s "
      "LEFT JOIN records r ON r.student_id = s.student_id GROUP BY s.id ORDER BY s.student_id, s.username");
  if (!r.ok()) return std::nullopt;
  std::vector<StudentActivity> out;
  for (int i = 0; i < r.rows(); ++i)
    out.push_back({{r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), ""}, r.Text(i, 3), std::stoi(r.Text(i, 4))});
  return out;
}

std::vector<std::string> PostgresDatabase::Check() {
  // PostgreSQL keeps its own pages whole; what can be checked from here is
  // that every table and the key index read through to the end.
  std::lock_guard lock(mu_);
  std::vector<std::string> problems;
  for (const char* sql : {"SELECT count(*) FROM students", "SELECT count(*) FROM teachers",
                          "SELECT count(*) FROM records"}) {
    Result r = Run(sql);
    // Goes on after a failure, so one call reports every table that cannot be read; an empty list
    // means no problem was found.
    if (!r.ok()) problems.push_back(r.Message());
  }
  Result doubled = Run(
      "SELECT count(*) FROM (SELECT idempotency_key FROM records WHERE idempotency_key IS NOT NULL "
      "GROUP BY idempotency_key HAVING count(*) > 1) AS doubled");
  if (!doubled.ok()) problems.push_back(doubled.Message());
  else if (doubled.Text(0, 0) != "0") problems.push_back(doubled.Text(0, 0) + " Idempotency-Keys stored more than once");
  return problems;
}

}  // namespace dsserver

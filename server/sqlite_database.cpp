/*
 * Keeps students, teachers and records in one SQLite file through a single connection. Open checks
 * an existing file before writing to it, then sets the journal mode, schema and version. The
 * public methods lock mu_, since the connection and lastError_ are shared, and run their SQL
 * through Statement, which finalises itself. Reads tell "nothing found" from "could not read", and
 * StoreRecords writes a whole batch in one transaction.
 */
#include "server/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

namespace dsserver {
namespace {

// Written into the file as user_version and compared at the next opening. Raising it makes
// IsOurStore refuse every store that carries the old number, unless a migration is added.
constexpr int kSchemaVersion = 1;

// Run at each opening, so every statement must be harmless when its table exists. A UNIQUE column
// admits many NULLs, which lets records without a key stand side by side. AUTOINCREMENT never
// gives an id twice, so an id can serve as a mark for reading on.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS students(
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  student_id TEXT NOT NULL,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  game_id TEXT NOT NULL,
  student_id TEXT NOT NULL,
  level TEXT NOT NULL,
  score TEXT NOT NULL,
  time TEXT NOT NULL,
  data TEXT NOT NULL,
  idempotency_key TEXT UNIQUE,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  played_at TEXT,
  play_mode TEXT);
CREATE INDEX IF NOT EXISTS records_by_student ON records(student_id, id);
CREATE TABLE IF NOT EXISTS teachers(
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  password_hash TEXT NOT NULL);
)sql";

// A prepared statement, finalised on scope exit.
class Statement {
 public:
  // A failure here or in a bind is remembered in ok_: later binds do nothing and Step returns an
  // error, so callers check only the result of Step.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  Statement& Bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
    if (ok_) ok_ = sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // For the next use: the row let go, the values cleared.
  void Reset() {
    // A statement that failed to prepare stays failed; only bind errors are forgotten by the
    // reset.
    if (!st_) return;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    ok_ = true;
  }
  Statement& BindNull(int i) {
    if (ok_) ok_ = sqlite3_bind_null(st_, i) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
  std::string Text(int col) const {
    // The column's memory belongs to SQLite and lasts only until the next step or reset, hence the
    // copy. Taking the byte count keeps zeros inside the text, and NULL reads as empty.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

// The query must select the six record columns first and in this order.
Record ReadRecord(const Statement& s) {
  return Record{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)};
}

}  // namespace

std::unique_ptr<Database> SqliteDatabase::Open(const std::string& path, Mode mode, std::string* error) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (!exists && mode == Mode::MustExist) {
    *error = "no database at " + path;
    return nullptr;
  }
  // SQLite takes an empty file for a new database and would give it the
  // schema: a store cut to nothing would then serve on as if sound.
  if (exists && std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
    *error = path + " is empty, not a school server database (it may have been damaged; a new database is "
             "made only where no file is)";
    return nullptr;
  }
  sqlite3* raw = nullptr;
  // SQLITE_OPEN_CREATE is given only when no file was seen, so a file that vanishes after the
  // check makes the opening fail and is not replaced by an empty store.
  const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
  if (sqlite3_open_v2(path.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
    *error = raw ? sqlite3_errmsg(raw) : "out of memory";
    // SQLite usually hands back a connection even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(raw);
    return nullptr;
  }
  // From here the object owns the connection, so each early return closes it through the
  // destructor.
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(raw));
  sqlite3_busy_timeout(raw, 5000);  // the command-line tools may touch the file while serving
  // A record is acknowledged after its COMMIT; FULL makes that commit
  // survive a power cut in WAL mode too.
  if (exists && !db->IsOurStore(path, error)) return nullptr;
  // The version comes last, so the file is not marked with it until tables and columns are in
  // place.
  if (!db->Exec("PRAGMA journal_mode=WAL") || !db->Exec("PRAGMA synchronous=FULL") || !db->Exec(kSchema) ||
      !db->AddPlayColumns() || !db->Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) {
    *error = db->LastError();
    return nullptr;
  }
  // SQLite reports the mode now in force, not an error, when it cannot switch, so the mode has to
  // be read back.
  if (db->JournalMode() != "wal") {
    *error = "the database could not be switched to WAL mode";
    return nullptr;
  }
  return db;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

// A store made before the app told when and how a game was played gets the
// two columns, empty for its records.
bool SqliteDatabase::AddPlayColumns() {
  // Runs after the schema, so the table exists: a new one already has the column and counts 1, an
  // older one counts 0. It takes no lock, as only Open calls it, before anyone else has the
  // object.
  Statement s(db_, "SELECT count(*) FROM pragma_table_info('records') WHERE name = 'played_at'");
  if (s.Step() != SQLITE_ROW) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  if (s.Text(0) != "0") return true;
  return Exec("ALTER TABLE records ADD COLUMN played_at TEXT; ALTER TABLE records ADD COLUMN play_mode TEXT");
}

bool SqliteDatabase::IsOurStore(const std::string& path, std::string* error) {
  Statement v(db_, "PRAGMA user_version");
  // SQLite does not look at the content when it opens a file, so one that is no database is first
  // noticed at this read.
  if (v.Step() != SQLITE_ROW) {
    *error = path + " cannot be read as a database: " + sqlite3_errmsg(db_);
    return false;
  }
  const std::string version = v.Text(0);
  // A database whose user_version was never set reports 0, which is why 0 gets its own message.
  if (version != std::to_string(kSchemaVersion)) {
    *error = version == "0" ? path + " is not a school server database (it has none of its tables)"
                            : path + " was made by another server version (schema " + version + ")";
    return false;
  }
  // The teachers table came later under the same version; the schema adds it.
  Statement t(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('students', 'records')");
  if (t.Step() != SQLITE_ROW) {
    *error = path + " cannot be read as a database: " + sqlite3_errmsg(db_);
    return false;
  }
  if (t.Text(0) != "2") {
    *error = path + " is damaged: its students or records table is missing";
    return false;
  }
  return true;
}

// Takes no lock, because StoreRecords calls it while holding mu_. The message is copied into
// lastError_ before SQLite's own buffer is freed.
bool SqliteDatabase::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  lastError_ = msg ? msg : sqlite3_errmsg(db_);
  sqlite3_free(msg);
  return false;
}

// The result is ignored: SQLite may have ended the transaction already, and lastError_ should go
// on naming the first cause.
void SqliteDatabase::Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

std::string SqliteDatabase::LastError() {
  std::lock_guard lock(mu_);
  return lastError_;
}

std::string SqliteDatabase::JournalMode() {
  std::lock_guard lock(mu_);
  Statement s(db_, "PRAGMA journal_mode");
  return s.Step() == SQLITE_ROW ? s.Text(0) : std::string();
}

Database::AddResult SqliteDatabase::AddStudent(const Student& st) {
  std::lock_guard lock(mu_);
  Statement s(db_, "INSERT INTO students(username, student_id, name, password_hash) VALUES(?1, ?2, ?3, ?4)");
  s.Bind(1, st.username).Bind(2, st.studentId).Bind(3, st.name).Bind(4, st.passwordHash);
  const int rc = s.Step();
  if (rc == SQLITE_DONE) return AddResult::Added;
  lastError_ = sqlite3_errmsg(db_);
  // The plain error code would be the same for a NOT NULL failure. The extended one singles out
  // UNIQUE, and username is the only such column in the table.
  return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ? AddResult::UsernameTaken : AddResult::Failed;
}

bool SqliteDatabase::SetPasswordHash(const std::string& username, const std::string& hash) {
  std::lock_guard lock(mu_);
  Statement s(db_, "UPDATE students SET password_hash = ?1 WHERE username = ?2");
  s.Bind(1, hash).Bind(2, username);
  if (s.Step() != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  // An unknown username changes no row and gives false too, but without setting lastError_.
  return sqlite3_changes(db_) == 1;
}

Lookup<Student> SqliteDatabase::FindStudent(const std::string& username) {
  std::lock_guard lock(mu_);
  Statement s(db_, "SELECT username, student_id, name, password_hash FROM students WHERE username = ?1");
  s.Bind(1, username);
  const int rc = s.Step();
  // A row is a find, the end of the rows means no such user, and anything else sets `failed`, so
  // that a login is not told "no such user" by mistake.
  if (rc == SQLITE_ROW) return {Student{s.Text(0), s.Text(1), s.Text(2), s.Text(3)}};
  if (rc == SQLITE_DONE) return {};
  lastError_ = sqlite3_errmsg(db_);
  return {std::nullopt, true};
}

std::vector<Database::StoreResult> SqliteDatabase::StoreRecords(const std::vector<KeyedRecord>& batch) {
  std::lock_guard lock(mu_);
  // Everything starts as Failed, so an early return or a skipped record needs no further marking.
  std::vector<StoreResult> results(batch.size(), StoreResult::Failed);
  // IMMEDIATE takes the write lock at once, so no other process can slip in a record with the same
  // key between the lookup and the insert.
  if (!Exec("BEGIN IMMEDIATE")) return results;
  // Runs inside the transaction and so also sees rows the batch has just inserted: a key used
  // twice in one batch is found the second time.
  Statement seen(db_, "SELECT game_id, student_id, level, score, time, data FROM records WHERE idempotency_key = ?1");
  // NULLIF stores an empty time or mode as NULL, the same as in rows from before these columns
  // existed.
  Statement ins(db_,
                "INSERT INTO records(game_id, student_id, level, score, time, data, idempotency_key, played_at, "
                "play_mode) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, NULLIF(?8, ''), NULLIF(?9, ''))");
  bool anyStored = false;
  for (size_t i = 0; i < batch.size(); ++i) {
    const auto& [r, key, play] = batch[i];
    if (!key.empty()) {
      seen.Reset();
      seen.Bind(1, key);
      const int rc = seen.Step();
      if (rc == SQLITE_ROW) {
        // Only the six record fields are compared. A repeat that differs just in its time or mode
        // is still a Repeat, and the first row's values stay.
        results[i] = ReadRecord(seen) == r ? StoreResult::Repeat : StoreResult::KeyConflict;
        continue;
      }
      if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
      if (rc != SQLITE_DONE) continue;
    }
    ins.Reset();
    ins.Bind(1, r.gameId).Bind(2, r.studentId).Bind(3, r.level).Bind(4, r.score).Bind(5, r.time).Bind(6, r.data);
    // An empty text would count as a value under UNIQUE, and the second record without a key would
    // be refused.
    if (key.empty()) ins.BindNull(7);
    else ins.Bind(7, key);
    ins.Bind(8, play.endedAt).Bind(9, play.mode);
    // A failed statement undoes only itself, unless it ended the whole
    // transaction (a full disk, an I/O error).
    if (ins.Step() == SQLITE_DONE) {
      results[i] = StoreResult::Stored;
      anyStored = true;
    } else {
      lastError_ = sqlite3_errmsg(db_);
    }
    // Autocommit back on means SQLite has rolled the whole transaction back. The rows inserted
    // earlier in the batch are gone as well, so no result so far may stand.
    if (sqlite3_get_autocommit(db_)) {
      std::fill(results.begin(), results.end(), StoreResult::Failed);
      return results;
    }
  }
  // A lookup that stopped on a row is still reading. Letting it go first means COMMIT ends the
  // transaction fully.
  seen.Reset();
  ins.Reset();
  // Repeats and conflicts write nothing, so there is nothing to commit and their results are
  // returned as they are.
  if (!anyStored) {
    Rollback();
    return results;
  }
  if (!Exec("COMMIT")) {
    // After a failed COMMIT the transaction can still be open, and the next BEGIN would then be
    // refused.
    Rollback();
    for (auto& res : results)
      if (res == StoreResult::Stored) res = StoreResult::Failed;
  }
  return results;
}

std::optional<std::vector<Record>> SqliteDatabase::Records() {
  std::lock_guard lock(mu_);
  std::vector<Record> out;
  Statement s(db_, "SELECT game_id, student_id, level, score, time, data FROM records ORDER BY id");
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) out.push_back(ReadRecord(s));
  // A read that breaks off gives null and not the rows so far, so a short list is never taken for
  // the full one. An empty store gives an empty list.
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    return std::nullopt;
  }
  return out;
}

Database::AddResult SqliteDatabase::AddTeacher(const Teacher& t) {
  std::lock_guard lock(mu_);
  Statement s(db_, "INSERT INTO teachers(username, name, password_hash) VALUES(?1, ?2, ?3)");
  s.Bind(1, t.username).Bind(2, t.name).Bind(3, t.passwordHash);
  if (s.Step() == SQLITE_DONE) return AddResult::Added;
  lastError_ = sqlite3_errmsg(db_);
  return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ? AddResult::UsernameTaken : AddResult::Failed;
}

Lookup<Teacher> SqliteDatabase::FindTeacher(const std::string& username) {
  std::lock_guard lock(mu_);
  Statement s(db_, "SELECT username, name, password_hash FROM teachers WHERE username = ?1");
  s.Bind(1, username);
  const int rc = s.Step();
  if (rc == SQLITE_ROW) return {Teacher{s.Text(0), s.Text(1), s.Text(2)}};
  if (rc == SQLITE_DONE) return {};
  lastError_ = sqlite3_errmsg(db_);
  return {std::nullopt, true};
}

std::optional<std::vector<StudentActivity>> SqliteDatabase::ClassList() {
  std::lock_guard lock(mu_);
  std::vector<StudentActivity> out;
  // The LEFT JOIN keeps students without records. COUNT(r.id) gives them 0 where COUNT(*) would
  // give 1, and their latest time reads as empty. Accounts that share a student_id are each shown
  // all of its records.
  Statement s(db_,
              "SELECT s.username, s.student_id, s.name, MAX(r.received_at), COUNT(r.id) FROM students s "
              "LEFT JOIN records r ON r.student_id = s.student_id GROUP BY s.id ORDER BY s.student_id, s.username");
  int rc;
  // The password hash is left empty on purpose of the query, which does not select it.
  while ((rc = s.Step()) == SQLITE_ROW)
    out.push_back({{s.Text(0), s.Text(1), s.Text(2), ""}, s.Text(3), std::stoi(s.Text(4))});
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    return std::nullopt;
  }
  return out;
}

namespace {

// The columns ReadStored reads.
const std::string kStored =
    "SELECT game_id, student_id, level, score, time, data, received_at, COALESCE(played_at, ''), "
    "COALESCE(play_mode, ''), id FROM records ";

// Expects a statement built on kStored, whose column order it relies on, with any values already
// bound. It has no access to lastError_, so each caller copies the error while still holding the
// lock.
std::optional<std::vector<StoredRecord>> ReadStored(Statement& s) {
  std::vector<StoredRecord> out;
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW)
    out.push_back({ReadRecord(s), s.Text(6), std::stoll(s.Text(9)), {s.Text(7), s.Text(8)}});
  if (rc != SQLITE_DONE) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::vector<StoredRecord>> SqliteDatabase::RecordsOf(const std::string& studentId) {
  std::lock_guard lock(mu_);
  // The joined text lives until the end of this declaration, which is enough: SQLite has compiled
  // it by then.
  Statement s(db_,
              (kStored + "WHERE student_id = ?1 ORDER BY id").c_str());
  s.Bind(1, studentId);
  auto out = ReadStored(s);
  if (!out) lastError_ = sqlite3_errmsg(db_);
  return out;
}

std::optional<std::vector<StoredRecord>> SqliteDatabase::StoredRecords() {
  std::lock_guard lock(mu_);
  Statement s(db_, (kStored + "ORDER BY id").c_str());
  auto out = ReadStored(s);
  if (!out) lastError_ = sqlite3_errmsg(db_);
  return out;
}

std::optional<std::vector<StoredRecord>> SqliteDatabase::RecordsAfter(long long afterId, int limit) {
  std::lock_guard lock(mu_);
  // A negative afterId asks for just the newest record, which gives a caller its starting point.
  // Otherwise the rows follow in rising order: after 40 with limit 2, ids 41, 42 and 43 yield 41
  // and 42. Bind sends text, so the CASTs turn both values into integers.
  Statement s(db_, (kStored + (afterId < 0 ? "ORDER BY id DESC LIMIT 1"
                                           : "WHERE id > CAST(?1 AS INTEGER) ORDER BY id LIMIT CAST(?2 AS INTEGER)"))
                       .c_str());
  // The query for the newest record has no parameters; binding to it would fail and the Step after
  // it too.
  if (afterId >= 0) {
    s.Bind(1, std::to_string(afterId));
    s.Bind(2, std::to_string(limit));
  }
  auto out = ReadStored(s);
  if (!out) lastError_ = sqlite3_errmsg(db_);
  return out;
}

std::vector<std::string> SqliteDatabase::Check() {
  std::lock_guard lock(mu_);
  std::vector<std::string> problems;
  Statement s(db_, "PRAGMA integrity_check");
  int rc;
  // A sound file gives the single row "ok" and so an empty list; otherwise each row describes a
  // problem.
  while ((rc = s.Step()) == SQLITE_ROW)
    if (s.Text(0) != "ok") problems.push_back(s.Text(0));
  if (rc != SQLITE_DONE) problems.push_back(std::string("the check could not finish: ") + sqlite3_errmsg(db_));
  return problems;
}

}  // namespace dsserver

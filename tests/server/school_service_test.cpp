// Request handling and storage of the school server, in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sqlite3.h>

#include "server/database.h"
#include "server/form_fields.h"
#include "server/password_hasher.h"
#include "server/school_service.h"
#include "server/sqlite_database.h"
#include "server/test_postgres.h"

namespace {

using namespace dsserver;

// Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Values pass as C strings, so each ends at its first NUL byte. The problem text is dropped here;
// tests that care about it call FormFields themselves.
FormFields Form(std::initializer_list<std::pair<const char*, const char*>> fields) {
  FormFields f;
  std::string problem;
  for (const auto& [k, v] : fields) f.Add(k, v, &problem);
  return f;
}

// Sends all six fields even when a value is empty. That matters to the service: an empty studentId
// is stored, while a form without the field is refused with 400.
FormFields RecordForm(const Record& r) {
  return Form({{"gameId", r.gameId.c_str()},
               {"studentId", r.studentId.c_str()},
               {"level", r.level.c_str()},
               {"score", r.score.c_str()},
               {"time", r.time.c_str()},
               {"data", r.data.c_str()}});
}

// Gives each test its own folder, an empty store and a service on top of it. Tests post through
// the service and then look at the store through db, so both the reply and what was kept are
// checked.
class SchoolServiceTest : public ::testing::Test {
 protected:
  // Mixed case lets a login test try the same letters in lower case, and the text is unusual
  // enough that finding it in the database file means it was written there.
  static constexpr const char* kAmyPassword = "Correct-Horse-9137";
  void SetUp() override {
    ASSERT_TRUE(PasswordHasher::Init());
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ds-service-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/school.db";
    if (dstest::UsePostgres()) {
      // With PostgreSQL, path names a database instead of a file, so tests that open or damage the
      // file skip that part. An empty path ends SetUp before Reopen; TearDown still runs, and its
      // resets do nothing on null pointers.
      path = dstest::TestPostgres::Get().NewDatabase();
      if (path.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << dstest::TestPostgres::Get().Why();
    }
    Reopen();
  }
  void TearDown() override {
    // The service was built on *db, so it goes before the database does; the folder is removed
    // only once the database is closed.
    service.reset();
    db.reset();
    std::filesystem::remove_all(dir);
  }
  // Also stands for a server restart: everything in memory is dropped and the same path is opened
  // again, so what a test reads afterwards must have come from the store.
  void Reopen() {
    service.reset();
    db.reset();
    std::string error;
    db = Database::Open(path, Database::Mode::CreateIfMissing, &error);
    ASSERT_TRUE(db) << error;
    service = std::make_unique<SchoolService>(*db);
  }
  // Goes straight to the database, bypassing the service, and hands over only the hash of the
  // password. A username that is already taken fails the test.
  void Add(const std::string& user, const std::string& id, const std::string& name, const std::string& pw) {
    const auto hash = PasswordHasher::Hash(pw);
    ASSERT_TRUE(hash);
    ASSERT_EQ(db->AddStudent({user, id, name, *hash}), Database::AddResult::Added);
  }
  std::string dir, path;
  std::unique_ptr<Database> db;
  // Declared after db, so it is also destroyed first if TearDown has not already reset it.
  std::unique_ptr<SchoolService> service;
};

TEST_F(SchoolServiceTest, LoginRepliesAForUnknownCForWrongPasswordElseNumberAndName) {
  Add("amy", "S1001", "陳小美", kAmyPassword);
  Add("bob", "S1002", "Bob", "bobs-password");
  struct Case {
    const char* what;
    FormFields form;
    // The exact body: "A" when no student has that username, "C" when the student exists but the
    // password is wrong or absent, else student number, "|" and name. Usernames match exactly, so
    // "AMY" and "amy " are unknown.
    const char* reply;
  };
  const Case cases[] = {
      {"right password", Form({{"username", "amy"}, {"pw", kAmyPassword}}), "S1001|陳小美"},
      {"wrong password", Form({{"username", "amy"}, {"pw", "correct-horse-9137"}}), "C"},
      {"another's password", Form({{"username", "amy"}, {"pw", "bobs-password"}}), "C"},
      {"empty password", Form({{"username", "amy"}, {"pw", ""}}), "C"},
      {"no password field", Form({{"username", "amy"}}), "C"},
      {"unknown username", Form({{"username", "carol"}, {"pw", kAmyPassword}}), "A"},
      {"username in other case", Form({{"username", "AMY"}, {"pw", kAmyPassword}}), "A"},
      {"username with a space", Form({{"username", "amy "}, {"pw", kAmyPassword}}), "A"},
      {"no fields", Form({}), "A"},
      {"injection: always true", Form({{"username", "' OR '1'='1"}, {"pw", "' OR '1'='1"}}), "A"},
      {"injection: comment", Form({{"username", "amy'--"}, {"pw", "x"}}), "A"},
      {"injection: second statement", Form({{"username", "x'; DROP TABLE students; --"}, {"pw", "x"}}), "A"},
      {"injection: union", Form({{"username", "x' UNION SELECT 'amy','S9','N','h' --"}, {"pw", "x"}}), "A"},
  };
  for (const auto& c : cases) {
    const Reply r = service->Login(c.form);
    // Refused logins also have status 200, so only the body tells the outcome.
    EXPECT_EQ(r.status, 200) << c.what;
    EXPECT_EQ(r.body, c.reply) << c.what;
  }
  // The injection attempts changed nothing.
  EXPECT_EQ(service->Login(Form({{"username", "bob"}, {"pw", "bobs-password"}})).body, "S1002|Bob");
  // Bob's login shows that the students table survived; this shows that the records table still
  // takes rows.
  EXPECT_EQ(service->InsertRecord(RecordForm({"G01", "S1001", "0", "1", "2", ""}), std::nullopt).status, 200);
}

// The app asks with an empty login whether a school server answers, before
// each round of records: from one classroom's address many times an hour.
// It is answered "A" and never counted, so no pupil behind that address
// waits for it.
TEST_F(SchoolServiceTest, AnEmptyLoginIsAnsweredAAtOnceAndThrottlesNobody) {
  Add("amy", "S1001", "陳小美", kAmyPassword);
  const std::string room = "10.0.0.7";
  for (int i = 0; i < 60; ++i) {
    // Takes both forms of an empty login in turn: odd rounds send the two fields with empty
    // values, even rounds send no fields.
    const FormFields probe = i % 2 ? Form({{"username", ""}, {"pw", ""}}) : Form({});
    // The wait is asked for before the login, as in the loop below. It is only returned, never
    // slept, so the test runs at full speed.
    EXPECT_EQ(service->LoginDelay(probe, room).count(), 0) << "probe " << i;
    EXPECT_EQ(service->Login(probe, room).body, "A") << "probe " << i;
  }
  const FormFields amy = Form({{"username", "amy"}, {"pw", kAmyPassword}});
  EXPECT_EQ(service->LoginDelay(amy, room).count(), 0);
  EXPECT_EQ(service->Login(amy, room).body, "S1001|陳小美");
  // A username that someone guesses at is still counted.
  const FormFields guess = Form({{"username", "nobody"}, {"pw", "x"}});
  // Twelve wrong tries for one name. The test asks only that the next one waits at all, not how
  // long, since the length depends on the throttle's own steps.
  for (int i = 0; i < 12; ++i) {
    service->LoginDelay(guess, room);
    service->Login(guess, room);
  }
  EXPECT_GT(service->LoginDelay(guess, room).count(), 0);
}

TEST_F(SchoolServiceTest, InjectionTextIsStoredAndMatchedLiterally) {
  const std::string odd = "o'brien\"; DROP TABLE records; --";
  Add(odd, "S7", "O'Brien", "pw-7");
  EXPECT_EQ(service->Login(Form({{"username", odd.c_str()}, {"pw", "pw-7"}})).body, "S7|O'Brien");
  // The student number and the idempotency key carry quotes too, because both also end up in the
  // store.
  EXPECT_EQ(service->InsertRecord(RecordForm({"G02", "S7'--", "1", "0", "3", "0:1:T"}), "k'--").status, 200);
  ASSERT_EQ(db->Records()->size(), 1u);
  EXPECT_EQ((*db->Records())[0].studentId, "S7'--");
}

TEST_F(SchoolServiceTest, PasswordsAreStoredOnlyAsSaltedSlowHashes) {
  Add("amy", "S1001", "陳小美", kAmyPassword);
  // Shares amy's password on purpose: without a salt for each hash the two stored values would be
  // equal.
  Add("twin", "S1003", "Twin", kAmyPassword);
  const auto amy = db->FindStudent("amy").found;
  const auto twin = db->FindStudent("twin").found;
  ASSERT_TRUE(amy && twin);
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(amy->passwordHash.rfind("$argon2id$", 0), 0u) << amy->passwordHash;
  EXPECT_NE(amy->passwordHash, twin->passwordHash) << "same password, same hash: no salt";
  if (dstest::UsePostgres()) return;  // the SQLite file's bytes only
  db.reset();  // everything on disk
  // Recent writes may sit in the write-ahead log instead of the main file, so both are searched.
  // Closing the last connection normally removes the log, and a missing one reads as empty.
  for (const char* suffix : {"", "-wal"}) {
    const std::string bytes = ReadFile(path + suffix);
    EXPECT_EQ(bytes.find(kAmyPassword), std::string::npos) << "password in clear in " << path << suffix;
  }
}

TEST_F(SchoolServiceTest, RecordsAreStoredAsReceivedAndListedOldestFirst) {
  const std::vector<Record> sent = {
      {"G04", "S1", "0", "3", "12.5", "0:0:T|1:2:F"},
      {"G01", "", "1", "0", "3.2", ""},  // empty pieces are empty fields
      {"G16", "S1", "1", "4", "61", "0:3:T|1:1:T|2:0:F|3:2:T"},
  };
  for (const auto& r : sent) {
    const Reply reply = service->InsertRecord(RecordForm(r), std::nullopt);
    EXPECT_EQ(reply.status, 200) << reply.body;
  }
  Reopen();  // acknowledged means committed
  // Compares the whole list, so a changed field, a lost or extra row and a wrong order all fail.
  EXPECT_EQ(*db->Records(), sent);
  EXPECT_EQ((*db->Records())[1].Line(), "G01,,1,0,3.2,");
  if (!dstest::UsePostgres()) {
    // The cast is unchecked and right only because the PostgreSQL store was ruled out just above.
    EXPECT_EQ(static_cast<SqliteDatabase&>(*db).JournalMode(), "wal");
  }
}

TEST_F(SchoolServiceTest, AnIdempotencyKeyStoresARecordOnce) {
  const Record a{"G04", "S1", "0", "3", "12.5", "0:0:T"};
  const Record b{"G05", "S1", "1", "2", "8", "0:1:F"};
  EXPECT_EQ(service->InsertRecord(RecordForm(a), "key-a").status, 200);
  EXPECT_EQ(service->InsertRecord(RecordForm(a), "key-a").status, 200) << "a retry after a lost reply";
  EXPECT_EQ(service->InsertRecord(RecordForm(b), "key-b").status, 200);
  // Reusing a key for another record would lose it silently: refused.
  const Reply clash = service->InsertRecord(RecordForm(b), "key-a");
  // 409 and not 200: a success here would let the sender drop record b, although key-a already
  // belongs to record a.
  EXPECT_EQ(clash.status, 409);
  // Without a key, every post stores, even an identical one.
  EXPECT_EQ(service->InsertRecord(RecordForm(a), std::nullopt).status, 200);
  EXPECT_EQ(service->InsertRecord(RecordForm(a), std::nullopt).status, 200);
  // Six posts leave four rows: a and b under their keys, nothing for the retry or the clash, then
  // a twice without a key.
  EXPECT_EQ(*db->Records(), (std::vector<Record>{a, b, a, a}));
}

TEST_F(SchoolServiceTest, WhenAndHowAGameWasPlayedIsStoredBesideTheSixFields) {
  struct Case {
    const char *endedAt, *mode;    // sent; null: not sent
    // The two fields are judged separately. "2027-01-04 09:30:05" lacks the T and Z and is kept as
    // empty, while the "tap" sent with it is stored.
    const char *keptAt, *keptMode;  // stored
  } cases[] = {
      {"2027-01-04T09:30:05Z", "switch1", "2027-01-04T09:30:05Z", "switch1"},
      {"2027-01-04T09:31:00Z", "drag", "2027-01-04T09:31:00Z", "drag"},
      {nullptr, nullptr, "", ""},                            // an app that sends only the six
      {"yesterday", "feet", "", ""},                         // not in their form: left out, the record kept
      {"2027-01-04 09:30:05", "tap", "", "tap"},
      {"2027-01-04T09:30:05Z'; DROP TABLE records; --", "switch2", "", "switch2"},
  };
  for (const auto& c : cases) {
    FormFields form = RecordForm({"G04", "S1", "0", "3", "12.5", "0:0:T"});
    std::string problem;
    if (c.endedAt) form.Add("endedAt", c.endedAt, &problem);
    if (c.mode) form.Add("playMode", c.mode, &problem);
    // A malformed extra never costs the child the record: the reply is 200 in each row.
    EXPECT_EQ(service->InsertRecord(form, std::nullopt).status, 200) << (c.endedAt ? c.endedAt : "none");
  }
  Reopen();
  const auto stored = db->StoredRecords();
  ASSERT_TRUE(stored);
  // Must match before the loop below, which pairs stored rows with cases by index; that works
  // because no post was refused and rows are listed oldest first.
  ASSERT_EQ(stored->size(), std::size(cases));
  for (size_t i = 0; i < stored->size(); ++i) {
    EXPECT_EQ((*stored)[i].play.endedAt, cases[i].keptAt) << i;
    EXPECT_EQ((*stored)[i].play.mode, cases[i].keptMode) << i;
    EXPECT_EQ((*stored)[i].record.Line(), "G04,S1,0,3,12.5,0:0:T") << i;
  }
  // A second way to read the store, which must carry the play fields as well.
  const auto after = db->RecordsAfter(0, 10);
  ASSERT_TRUE(after);
  EXPECT_EQ((*after)[0].play.mode, "switch1");

  // A retry of a keyed record is a repeat whatever its extra fields say.
  FormFields first = RecordForm({"G05", "S1", "1", "2", "8", "0:1:F"});
  // Copied before playMode is added, so the two forms differ in that field alone.
  FormFields again = first;
  std::string problem;
  again.Add("playMode", "tap", &problem);
  EXPECT_EQ(service->InsertRecord(first, "key-p").outcome, "stored");
  // A keyed retry is answered 200 just like a first post, so the outcome text is what tells them
  // apart.
  EXPECT_EQ(service->InsertRecord(again, "key-p").outcome, "repeat, already stored");
}

TEST_F(SchoolServiceTest, AStoreFromBeforeThePlayColumnsGetsThemAndKeepsItsRecords) {
  if (dstest::UsePostgres()) GTEST_SKIP() << "PostgreSQL adds them with ADD COLUMN IF NOT EXISTS";
  EXPECT_EQ(service->InsertRecord(RecordForm({"G04", "S1", "0", "3", "12.5", "0:0:T"}), std::nullopt).status, 200);
  // Closes the store before its file is changed through a second connection.
  service.reset();
  db.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  // Turns the new file back into one without the two play columns, with a record already in it.
  EXPECT_EQ(sqlite3_exec(raw, "ALTER TABLE records DROP COLUMN played_at; ALTER TABLE records DROP COLUMN play_mode",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(raw);
  sqlite3_close(raw);
  // Opening the store is what must add the missing columns; the next insert with a playMode relies
  // on it.
  Reopen();
  FormFields form = RecordForm({"G05", "S1", "1", "2", "8", "0:1:F"});
  std::string problem;
  form.Add("playMode", "drag", &problem);
  EXPECT_EQ(service->InsertRecord(form, std::nullopt).status, 200);
  const auto stored = db->StoredRecords();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  // A row from before the columns reads as an empty mode, the same as a record whose app sent
  // none.
  EXPECT_EQ((*stored)[0].play.mode, "");
  EXPECT_EQ((*stored)[1].play.mode, "drag");
}

TEST_F(SchoolServiceTest, RecordFormErrorsAreClearAndStoreNothing) {
  struct Case {
    const char* what;
    FormFields form;
    // std::nullopt means that no key was sent, while "" means a key was sent with nothing in it;
    // the service must tell these apart.
    std::optional<std::string> key;
    int status;
    const char* bodyHas;
  };
  // All other fields are valid, so a refusal can come only from the data or the key.
  auto withData = [](const char* data) { return RecordForm({"G01", "S1", "0", "1", "2", data}); };
  // The broken bytes each fail differently: \xe9\x99 is a three-byte character cut after two,
  // \xed\xa0\x80 would decode to the surrogate U+D800, and \xc0\xaf spells "/" in two bytes where
  // one is the only legal form.
  const Case cases[] = {
      {"no fields", Form({}), std::nullopt, 400, "missing field(s): gameId, studentId, level, score, time, data"},
      {"two missing",
       Form({{"gameId", "G01"}, {"studentId", "S1"}, {"level", "0"}, {"score", "1"}}),
       std::nullopt, 400, "missing field(s): time, data"},
      {"comma in data", withData("a,b"), std::nullopt, 400, "'data' holds a comma"},
      {"line break in studentId",
       Form({{"gameId", "G01"}, {"studentId", "S1\nG99"}, {"level", "0"}, {"score", "1"}, {"time", "2"}, {"data", ""}}),
       std::nullopt, 400, "'studentId'"},
      // Readers of the listing break lines at these too.
      {"U+2028 in data", withData("0:1:T\u2028G99"), std::nullopt, 400, "'data'"},
      {"U+2029 in data", withData("0:1:T\u2029"), std::nullopt, 400, "'data'"},
      {"U+0085 in data", withData("0:1:T\u0085"), std::nullopt, 400, "'data'"},
      {"invalid UTF-8 in data", withData("0:1:\xff"), std::nullopt, 400, "invalid UTF-8"},
      {"cut UTF-8 sequence", withData("\xe9\x99"), std::nullopt, 400, "'data'"},
      {"UTF-16 surrogate", withData("\xed\xa0\x80"), std::nullopt, 400, "'data'"},
      {"overlong encoding", RecordForm({"G01", "\xc0\xaf", "0", "1", "2", ""}), std::nullopt, 400, "'studentId'"},
      {"key with a space", withData(""), "a b", 400, "Idempotency-Key"},
      {"key too long", withData(""), std::string(201, 'k'), 400, "Idempotency-Key"},
      // Sent but empty is not "no key": stored keyless, a retry would double it.
      {"empty key", withData(""), "", 400, "Idempotency-Key"},
  };
  for (const auto& c : cases) {
    const Reply r = service->InsertRecord(c.form, c.key);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.body.find(c.bodyHas), std::string::npos) << c.what << ": " << r.body;
  }
  // One check after the loop covers every row: a single refused form that was stored would show
  // here.
  EXPECT_TRUE(db->Records()->empty());
  // Readable text in any script is fine.
  EXPECT_EQ(service->InsertRecord(withData("刷牙:1:T|😀"), std::nullopt).status, 200);
}

TEST_F(SchoolServiceTest, ADamagedStoreIsReportedNeverListedInPart) {
  if (dstest::UsePostgres()) GTEST_SKIP() << "damages the bytes of an SQLite file";
  // 200 records of over 3000 bytes each come to more than 600,000 bytes, far past the page that is
  // overwritten below.
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(service->InsertRecord(RecordForm({"G10", "S" + std::to_string(i), "0", "1", "2",
                                                std::string(3000, 'd')}), std::nullopt).status, 200);
  // Shows that the store is sound beforehand, so the later findings come from the damage.
  EXPECT_TRUE(db->Check().empty());
  db.reset();  // checkpointed into the main file
  service.reset();
  {
    // Page 20 of the file is deep inside the records table.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1, so page 20 starts at 19 * 4096 = 77824, given pages of 4096 bytes. The
    // file is opened for reading and writing, since writing alone would cut it to nothing.
    f.seekp(4096 * 19);
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  std::string error;
  db = Database::Open(path, Database::Mode::MustExist, &error);
  // Opening still succeeds, as the start of the file is intact; the damage must come out when the
  // rows are read.
  ASSERT_TRUE(db) << error;
  // No list at all, instead of the rows that could be read before the bad page.
  EXPECT_FALSE(db->Records()) << "a partial list";
  EXPECT_FALSE(db->LastError().empty());
  EXPECT_FALSE(db->Check().empty());
}

TEST(FormFieldsTest, DecodesUrlEncodedBodies) {
  struct Case {
    const char* body;
    const char* name;
    // An empty value differs from an absent field: "flag" without "=" is found as "", while a name
    // not in the body gives null.
    const char* value;  // nullptr: absent
  };
  const Case cases[] = {
      {"username=amy&pw=p%40ss+word", "pw", "p@ss word"},
      {"name=%E9%99%B3%E5%B0%8F%E7%BE%8E", "name", "陳小美"},
      {"data=0%3A0%3AT%7C1%3A2%3AF", "data", "0:0:T|1:2:F"},
      {"data=0:0:T|1:2:F", "data", "0:0:T|1:2:F"},
      {"a=1&a=2", "a", "2"},             // the last one wins
      {"studentId=&level=1", "studentId", ""},
      {"flag&x=1", "flag", ""},
      {"x=%zz%4", "x", "%zz%4"},         // broken escapes stay as written
      {"&&x=1&&", "x", "1"},
      {"x=1", "y", nullptr},
  };
  for (const auto& c : cases) {
    // A fresh form for each body, so no field from an earlier case can be found by mistake.
    FormFields f;
    std::string problem;
    ASSERT_EQ(FormFields::ParseUrlEncoded(c.body, f, &problem), FormFields::Status::Ok) << c.body;
    const std::string* v = f.Find(c.name);
    if (!c.value) {
      EXPECT_EQ(v, nullptr) << c.body;
      continue;
    }
    ASSERT_NE(v, nullptr) << c.body;
    EXPECT_EQ(*v, c.value) << c.body;
  }
}

TEST(FormFieldsTest, RefusesFieldsOverTheCap) {
  // Exactly at the cap, which is still accepted; the "pw" body below has one byte more and is
  // refused.
  const std::string fits(FormFields::kMaxFieldBytes, 'x');
  FormFields f;
  std::string problem;
  EXPECT_EQ(FormFields::ParseUrlEncoded("data=" + fits, f, &problem), FormFields::Status::Ok);
  EXPECT_EQ(FormFields::ParseUrlEncoded("pw=" + fits + "x", f, &problem), FormFields::Status::FieldTooLong);
  // The message names the field, so the sender can tell which one was too long.
  EXPECT_NE(problem.find("'pw'"), std::string::npos) << problem;
  EXPECT_EQ(problem.find("xxxx"), std::string::npos) << "never a value in the message";
  // The cap counts decoded bytes: %41 is one.
  std::string encoded;
  // The body is three times the cap in raw bytes, so a check made before decoding would refuse it.
  for (size_t i = 0; i < FormFields::kMaxFieldBytes; ++i) encoded += "%41";
  EXPECT_EQ(FormFields::ParseUrlEncoded("a=" + encoded, f, &problem), FormFields::Status::Ok);
}

}  // namespace

// The dailysteps-server executable, spoken to over loopback by the app's
// own HTTP client.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "server/server_fixture.h"

namespace {

using dstest::ServerTest;

// Reads the file whole, in binary, so two calls can be compared byte for byte. A file that can't
// be opened gives an empty string, the same as an empty file.
std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs SQL on an SQLite file of the test's own making.
void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only. The calling test runs on, already marked as
  // failed.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before the caller goes on, so the server processes started next find the file complete
  // and not held open here.
  sqlite3_close(db);
}

// Long and distinctive, because one test searches the whole log for it: a common word could turn
// up there by chance.
constexpr const char* kAmyPassword = "Zebra-Lantern-5521";

// Pins the three login replies: "number|name" when name and password match, "C" for a known name
// with a wrong password, "A" for an unknown name.
TEST_F(ServerTest, LoginOverHttpRepliesAsTheSchoolServerDoes) {
  AddStudent("amy", "S1001", "陳小美", kAmyPassword);
  AddStudent("kit", "S1002", "李家傑", "kit-pass");
  StartServer();
  // rfind with position 0 can match only at the start, so this is a prefix test. The port is left
  // out of it.
  EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << "binds loopback by default: " << base;
  struct Case {
    const char* user;
    const char* pw;
    const char* reply;
  };
  // The wrong passwords include one that is valid for another account, and amy's own is tried with
  // an unknown name, so name and password must match as a pair. The names with quotes must be
  // looked up as plain text: if they became part of a query, they could match an account instead
  // of giving "A".
  const Case cases[] = {
      {"amy", kAmyPassword, "S1001|陳小美"},
      {"kit", "kit-pass", "S1002|李家傑"},
      {"amy", "kit-pass", "C"},
      {"amy", "", "C"},
      {"nobody", kAmyPassword, "A"},
      {"' OR '1'='1", "' OR '1'='1", "A"},
      {"amy' --", "x", "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Login(c.user, c.pw), c.reply) << c.user << " / " << c.pw;
  EXPECT_EQ(StopServer(), 0);
  EXPECT_NE(server->Out().find("stopped"), std::string::npos);
}

// Four posts leave three records. The two with one Idempotency-Key count as one, while the two
// without a key are both kept although their fields are the same. Equal contents alone never make
// a record a duplicate.
TEST_F(ServerTest, UploadedRecordsAreListedOldestFirstAndARetryStoresOnce) {
  StartServer();
  const ds::Http::Headers key = {{"Idempotency-Key", "0b7e4f1c-4a52-4f4e-9d9a-2b9f6f0c1d11"}};
  const std::string first = "G04,S1,0,3,12.5,0:0:T|1:2:F";
  EXPECT_EQ(Post("/Testing/Insert_Record.php", RecordFields(first), key)->Status(), 200);
  auto retry = Post("/Testing/Insert_Record.php", RecordFields(first), key);
  EXPECT_EQ(retry->Status(), 200) << "a retry is acknowledged";
  EXPECT_TRUE(retry->Succeeded());
  EXPECT_EQ(Post("/Testing/Insert_Record.php", RecordFields("G01,,1,0,3.2,"))->Status(), 200);
  EXPECT_EQ(Post("/Testing/Insert_Record.php", RecordFields("G01,,1,0,3.2,"))->Status(), 200);
  // Read while the server runs, as a teacher would.
  const auto listed = Tool({"records", "--db", db});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, first + "\nG01,,1,0,3.2,\nG01,,1,0,3.2,\n");
  EXPECT_EQ(listed.err, "") << "the listing's stderr stays for errors";
  const auto checked = Tool({"check", "--db", db});
  EXPECT_EQ(checked.code, 0) << checked.err;
  EXPECT_EQ(checked.out, "ok\n");
  EXPECT_EQ(checked.err, "");
}

// All 48 requests are created before the first is waited for, so the server has to cope with them
// overlapping. The eight that share a key may race each other, and each must still be answered
// 200.
TEST_F(ServerTest, ManyUploadsAtOnceAreEachStoredOnce) {
  StartServer();
  std::vector<ds::HttpRequestPtr> posts;
  for (int i = 0; i < 40; ++i)
    posts.push_back(ds::Http::PostForm(base + "/Testing/Insert_Record.php",
                                       RecordFields("G10,S" + std::to_string(i) + ",0,1,2,0:1:T")));
  // The same record retried at once over several connections.
  for (int i = 0; i < 8; ++i)
    posts.push_back(ds::Http::PostForm(base + "/Testing/Insert_Record.php", RecordFields("G11,S99,1,3,4,"),
                                       {{"Idempotency-Key", "same-key"}}));
  for (const auto& p : posts) {
    Finish(p);
    EXPECT_EQ(p->Status(), 200) << p->Error();
  }
  const std::string out = Tool({"records", "--db", db}).out;
  // 40 different records plus one for the shared key make 41 lines. With the searches below, which
  // look for 41 different lines, this proves that each is there exactly once. The count alone
  // would miss one lost and another doubled.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 41) << out;
  for (int i = 0; i < 40; ++i) EXPECT_NE(out.find("G10,S" + std::to_string(i) + ",0,1,2,0:1:T\n"), std::string::npos) << i;
  EXPECT_NE(out.find("G11,S99,1,3,4,\n"), std::string::npos);
}

// A 200 is a promise that the record is already in the store, not waiting in the server's memory.
TEST_F(ServerTest, AnAcknowledgedRecordSurvivesTheServerBeingKilled) {
  StartServer();
  EXPECT_EQ(Post("/Testing/Insert_Record.php", RecordFields("G13,S5,1,2,40,0:1:T"))->Status(), 200);
  // SIGKILL can't be caught, so no shutdown code gets a chance to save anything. What the system
  // has already taken from the process survives, so this covers a dead process, not a power cut.
  server->Signal(SIGKILL);
  server->Wait();
  EXPECT_EQ(Tool({"records", "--db", db}).out, "G13,S5,1,2,40,0:1:T\n");
}

// Each refusal needs its own status and a text that says what was wrong, and none of the refused
// posts may leave a record behind.
TEST_F(ServerTest, OversizeAndIncompleteRequestsGetAClearRefusal) {
  StartServer();
  struct Case {
    const char* what;
    const char* path;
    ds::Http::Fields fields;
    long status;
    const char* textHas;
  };
  auto record = RecordFields("G01,S1,0,1,2,");
  auto longField = record;
  // Index 5 is the data field. 5000 characters pass the 4096 limit for one field but keep the body
  // far below 64 KiB, so the field check must be the one that answers.
  longField[5].second = std::string(5000, 'x');
  auto hugeBody = record;
  // 70 * 1024 is 71680 bytes, over the body limit of 65536, while the record's own fields stay
  // valid.
  hugeBody.emplace_back("padding", std::string(70 * 1024, 'y'));
  const Case cases[] = {
      {"body over 64 KiB", "/Testing/Insert_Record.php", hugeBody, 413, "too large"},
      {"login body over 64 KiB", "/Testing/Login2.php", {{"username", std::string(70 * 1024, 'u')}}, 413, "too large"},
      {"field over 4 KiB", "/Testing/Insert_Record.php", longField, 413, "'data' is longer than 4096"},
      {"missing fields", "/Testing/Insert_Record.php", {{"gameId", "G01"}, {"studentId", "S1"}}, 400,
       "missing field(s): level, score, time, data"},
  };
  for (const auto& c : cases) {
    auto r = Post(c.path, c.fields);
    EXPECT_EQ(r->Status(), c.status) << c.what;
    EXPECT_FALSE(r->Succeeded()) << c.what;
    EXPECT_NE(r->Text().find(c.textHas), std::string::npos) << c.what << ": " << r->Text();
    // A client that reads any other reply as an account must not find one here.
    EXPECT_EQ(r->Text().find('|'), std::string::npos) << c.what;
  }
  EXPECT_EQ(Tool({"records", "--db", db}).out, "");
}

// Covers a right password, a wrong one, an unknown username, the data of an accepted record and
// the data of a refused one. Each is a marker found nowhere else, so a single hit in the log shows
// which path wrote it.
TEST_F(ServerTest, TheLogNeverHoldsPasswordsOrFieldValues) {
  AddStudent("amy", "S1001", "陳小美", kAmyPassword);
  StartServer();
  EXPECT_EQ(Login("amy", kAmyPassword), "S1001|陳小美");
  EXPECT_EQ(Login("amy", "Wrong-Guess-7731"), "C");
  EXPECT_EQ(Login("Quokka-Nobody", "Other-Guess-4410"), "A");
  Post("/Testing/Insert_Record.php", RecordFields("G07,S1001,0,3,9.5,Marker-Data-88"));
  auto refused = RecordFields("G07,S1001,0,3,9.5,");
  // Set straight into the field, so the value with its comma is sent as one field and is refused
  // for that comma.
  refused[5].second = "Comma,Marker-66";
  EXPECT_EQ(Post("/Testing/Insert_Record.php", refused)->Status(), 400);  // the refusal names the field only
  // Stopped before the log is read, so lines written during shutdown are searched too.
  ASSERT_EQ(StopServer(), 0);
  const std::string log = server->Out() + server->Err();
  // These two must be found first: if the log were empty or not captured, the searches for secrets
  // below would pass and prove nothing.
  EXPECT_NE(log.find("POST /Testing/Login2.php 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /Testing/Insert_Record.php 200"), std::string::npos) << log;
  for (const char* secret : {kAmyPassword, "Wrong-Guess-7731", "Other-Guess-4410", "Marker-Data-88", "Marker-66", "Quokka-Nobody"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log:\n" << log;
}

// Three starts cover the three settings: a given file, an empty value, which turns the page off
// with a 404, and no option at all.
TEST_F(ServerTest, ThePrintableBookIsServedWhenConfigured) {
  std::string pdf = "%PDF-1.4\n";
  // 7 and 256 share no factor, so the values run through all 256 bytes before repeating: 0, 7, 14
  // and so on. A NUL comes first, so code that treats the book as a C string would cut it right
  // after the header.
  for (int i = 0; i < 200000; ++i) pdf += static_cast<char>(i * 7 % 256);  // several chunks, NULs included
  const std::string book = dir + "/book.pdf";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the server opens it.
  std::ofstream(book, std::ios::binary) << pdf;
  StartServer("serve", {"--book", book});
  auto r = ds::Http::Get(base + "/Quillory.pdf");
  Finish(r);
  EXPECT_EQ(r->Status(), 200) << r->Error();
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes, not 200,000 bytes of
  // binary.
  EXPECT_TRUE(r->Text() == pdf) << "served " << r->Text().size() << " of " << pdf.size() << " bytes";
  StopServer();

  StartServer("serve", {"--book", ""});
  auto none = ds::Http::Get(base + "/Quillory.pdf");
  Finish(none);
  EXPECT_EQ(none->Status(), 404);
  StopServer();

  StartServer();  // by default, the book made with the content
  auto made = ds::Http::Get(base + "/Quillory.pdf");
  Finish(made);
  EXPECT_EQ(made->Status(), 200) << made->Error();
  EXPECT_EQ(made->Text().rfind("%PDF-", 0), 0u);
}

// The second start must set the existing account's password again: the default then logs in and
// the earlier one gets "C". The student number stays D0001. An empty setting counts as none.
TEST_F(ServerTest, DemoMakesAnAccountWithThePasswordSetting) {
  StartServer("demo", {}, {"DAILYSTEPS_DEMO_PASSWORD=Kite-Orange-31"});
  EXPECT_NE(server->Out().find("username demo, password Kite-Orange-31\n"), std::string::npos) << server->Out();
  EXPECT_EQ(Login("demo", "Kite-Orange-31"), "D0001|示範學生");
  StopServer();
  // Started again without the setting: the default works, and is what it prints.
  StartServer("demo", {}, {"DAILYSTEPS_DEMO_PASSWORD="});
  EXPECT_NE(server->Out().find("username demo, password demo1234\n"), std::string::npos) << server->Out();
  EXPECT_EQ(Login("demo", "demo1234"), "D0001|示範學生");
  EXPECT_EQ(Login("demo", "Kite-Orange-31"), "C");
}

// Exit code 2 means the arguments or the typed password are wrong. Code 1 means the command was
// well formed but the database refused it, as with a taken username or a missing file.
TEST_F(ServerTest, CommandLineMistakesAreRefused) {
  AddStudent("amy", "S1001", "陳小美", kAmyPassword);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int code;
    const char* errHas;
  };
  const std::string missing = dir + "/none.db";
  // The input column is what the command reads as the password: "" ends before any line comes,
  // "\n" is a line with nothing in it. Both must be refused.
  const Case cases[] = {
      {"taken username", {"add-student", "--db", db, "--username", "amy", "--student-id", "S2", "--name", "A"}, "pw\n",
       1, "taken"},
      {"no password", {"add-student", "--db", db, "--username", "b", "--student-id", "S2", "--name", "B"}, "", 2,
       "password"},
      {"empty password", {"add-student", "--db", db, "--username", "b", "--student-id", "S2", "--name", "B"}, "\n", 2,
       "password"},
      {"'|' in name", {"add-student", "--db", db, "--username", "b", "--student-id", "S2", "--name", "B|x"}, "pw\n",
       2, "name"},
      {"',' in number", {"add-student", "--db", db, "--username", "b", "--student-id", "S,2", "--name", "B"}, "pw\n",
       2, "student number"},
      {"records of no database", {"records", "--db", missing}, "", 1, "no database"},
      {"unknown command", {"frobnicate"}, "", 2, "unknown command"},
      {"serve without --db", {"serve", "--port", "0"}, "", 2, "--db"},
      {"bad port", {"serve", "--db", db, "--port", "70000"}, "", 2, "--port"},
      {"unknown option", {"records", "--db", db, "--verbose", "1"}, "", 2, "--verbose"},
      // Its account and password are known to everyone.
      {"demo on every address", {"demo", "--db", db, "--bind", "0.0.0.0", "--port", "0"}, "", 2, "loopback"},
      {"check of no database", {"check", "--db", missing}, "", 1, "no database"},
      {"bad time limit", {"serve", "--db", db, "--request-seconds", "0"}, "", 2, "--request-seconds"},
  };
  for (const auto& c : cases) {
    const auto r = Tool(c.args, c.input);
    EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.what << ": " << r.err;
  }
  // Opening a database with SQLite creates a missing file by default, so a command that only reads
  // could leave an empty one behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // The refused commands left the one account as it was.
  StartServer();
  EXPECT_EQ(Login("amy", kAmyPassword), "S1001|陳小美");
  // "A" and not "C": none of the refused add-student commands created the account b.
  EXPECT_EQ(Login("b", "pw"), "A");
}

// SQLite takes a file of no bytes as a valid new database, so without a check of its own the
// server would fill the empty file with tables and start as a school with no accounts.
TEST_F(ServerTest, AnEmptyOrForeignFileIsRefusedAndLeftAsItWas) {
  if (dstest::UsePostgres()) GTEST_SKIP() << "files of SQLite";
  const std::string empty = dir + "/empty.db", foreign = dir + "/notes.db";
  std::ofstream(empty).flush();  // a store cut to nothing
  Sql(foreign, "CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('keep');");
  for (const auto& [file, errHas] : {std::pair{empty, "is empty"}, std::pair{foreign, "not a school server database"}}) {
    const std::string before = FileBytes(file);
    for (const char* command : {"serve", "records", "check"}) {
      std::vector<std::string> args = {DS_SERVER_EXE, command, "--db", file};
      // Port 0 lets the system choose a free port, so a port in use can't be the reason for the
      // exit code 1 expected below.
      if (std::string(command) == "serve") args.insert(args.end(), {"--port", "0"});
      dstest::ChildProcess p;  // a serve that took the file would run on: bounded
      ASSERT_TRUE(p.Start(args, dir));
      EXPECT_EQ(p.Wait(30), 1) << command << " " << file << ": " << p.Out();
      EXPECT_NE(p.Err().find(errHas), std::string::npos) << command << ": " << p.Err();
      EXPECT_EQ(p.Out().find("listening"), std::string::npos) << command;
      EXPECT_EQ(p.Out().find("ok"), std::string::npos) << command;
    }
    // Checked after all three commands, so a change made by any of them shows.
    EXPECT_TRUE(FileBytes(file) == before) << file << " was changed";
  }
}

// A lookup that fails must not be taken for a lookup that finds nothing: "A" would tell a pupil
// that the account does not exist, when the store is what failed.
TEST_F(ServerTest, AStoreThatCannotFindTheAccountAnswersAServerErrorNotUnknown) {
  if (dstest::UsePostgres()) GTEST_SKIP() << "damages the bytes of an SQLite file";
  AddStudent("amy", "S1001", "陳小美", kAmyPassword);
  // The students table's one page, zeroed.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE name = 'students'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int page = sqlite3_column_int(st, 0);
  // Must come before the close: sqlite3_close refuses, and leaves the connection open, while a
  // statement is unfinalized.
  sqlite3_finalize(st);
  sqlite3_close(raw);  // the last connection: the log is folded into the file
  {
    // Opened for both reading and writing because writing alone would truncate the file and lose
    // the other pages.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 2 starts at byte 4096. This relies on the database
    // having pages of 4096 bytes.
    f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    f << std::string(4096, '\0');
  }
  const auto checked = Tool({"check", "--db", db});
  EXPECT_EQ(checked.code, 1) << checked.out;
  EXPECT_NE(checked.err.find("is damaged"), std::string::npos) << checked.err;
  StartServer();
  // Posted directly rather than through Login, since the status matters here as well as the text.
  auto r = Post("/Testing/Login2.php", {{"username", "amy"}, {"pw", kAmyPassword}});
  EXPECT_EQ(r->Status(), 500) << r->Text();
  EXPECT_NE(r->Text(), "A");
  EXPECT_EQ(r->Text().find('|'), std::string::npos) << r->Text();
}

TEST_F(ServerTest, ADamagedDatabaseIsReportedNotListedInPart) {
  if (dstest::UsePostgres()) GTEST_SKIP() << "damages the bytes of an SQLite file";
  StartServer();
  // 200 records of about 3 KB each come to some 600 KB, so the records spread over many pages and
  // the one overwritten below lies well among them.
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(Post("/Testing/Insert_Record.php", RecordFields("G10,S" + std::to_string(i) + ",0,1,2," +
                                                              std::string(3000, 'd')))->Status(), 200);
  ASSERT_EQ(StopServer(), 0);
  // Shows that the file was in order before the overwrite, so the failures below come from that
  // alone.
  const auto sound = Tool({"check", "--db", db});
  EXPECT_EQ(sound.code, 0) << sound.err;
  EXPECT_EQ(sound.out, "ok\n");
  {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // Skips 19 pages of 4096 bytes and so overwrites exactly the 20th, leaving the pages on both
    // sides readable.
    f.seekp(4096 * 19);  // inside the records
    f << std::string(4096, 'Z');
  }
  const auto listed = Tool({"records", "--db", db});
  EXPECT_EQ(listed.code, 1);
  // Rows that can still be read must not be printed either: a teacher could take a shortened list
  // for the full one.
  EXPECT_EQ(listed.out, "") << "a partial list";
  EXPECT_NE(listed.err.find("could not read the records"), std::string::npos) << listed.err;
  const auto checked = Tool({"check", "--db", db});
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.err.find("is damaged"), std::string::npos) << checked.err;
}

}  // namespace

#pragma once
// A temporary folder with a database path (or, with DS_TEST_STORE=postgresql,
// a fresh PostgreSQL database), the real dailysteps-server
// started on 127.0.0.1 with an ephemeral port, and the app's HTTP client to
// talk to it (driven by stepping the world, as in the app).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "support/child_process.h"
#include "server/test_postgres.h"
#include "support/world_fixture.h"

namespace dstest {

class ServerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    char tmpl[] = "/tmp/ds-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    db = dir + "/school.db";
    if (UsePostgres()) {
      db = TestPostgres::Get().NewDatabase();
      if (db.empty()) GTEST_SKIP() << "no PostgreSQL for the tests: " << TestPostgres::Get().Why();
    }
  }
  void TearDown() override {
    ds::Http::Reset();
    server.reset();
    std::error_code ec;  // a process that just ended may still be letting go of a file
    std::filesystem::remove_all(dir, ec);
    WorldTest::TearDown();
  }

  // Runs a command of the server executable to its end.
  struct Run {
    int code;
    std::string out, err;
  };
  Run Tool(std::vector<std::string> args, const std::string& input = "", const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), DS_SERVER_EXE);
    ChildProcess p;
    if (!p.Start(args, dir, input, env)) return {-2, "", "could not start"};
    const int code = p.Wait(120);  // a password hash on a loaded machine takes a while
    return {code, p.Out(), p.Err()};
  }
  void AddStudent(const std::string& user, const std::string& id, const std::string& name, const std::string& pw) {
    const Run r = Tool({"add-student", "--db", db, "--username", user, "--student-id", id, "--name", name}, pw + "\n");
    ASSERT_EQ(r.code, 0) << r.err;
  }

  // Starts `serve` (or `demo`) and waits for its address.
  void StartServer(const std::string& command = "serve", std::vector<std::string> extra = {},
                   const std::vector<std::string>& env = {}) {
    std::vector<std::string> args = {DS_SERVER_EXE, command, "--db", db, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    server = std::make_unique<ChildProcess>();
    ASSERT_TRUE(server->Start(args, dir, "", env));
    const std::string line = server->WaitForLine("listening on http://", 60);
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    base = line.substr(std::string("listening on ").size());
  }

  // Stops the server the way an operator does and returns its exit code.
  int StopServer() {
    ds::Http::Reset();  // no idle connection keeps a worker busy
    server->Signal(SIGTERM);
    return server->Wait(30);
  }

  // Steps frames until the request is done (bounded in wall time).
  static void Finish(const ds::HttpRequestPtr& r) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r->IsDone() && std::chrono::steady_clock::now() < end) {
      ds::World::Get().Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(r->IsDone()) << "request did not finish: " << r->Url();
  }
  ds::HttpRequestPtr Post(const std::string& path, const ds::Http::Fields& fields, const ds::Http::Headers& headers = {}) {
    auto r = ds::Http::PostForm(base + path, fields, headers);
    Finish(r);
    return r;
  }
  std::string Login(const std::string& user, const std::string& pw) {
    auto r = Post("/Testing/Login2.php", {{"username", user}, {"pw", pw}});
    EXPECT_EQ(r->Status(), 200) << r->Error();
    return r->Text();
  }
  static ds::Http::Fields RecordFields(const std::string& line);  // the app's six pieces
  int Port() const { return std::stoi(base.substr(base.rfind(':') + 1)); }

  std::string dir, db, base;
  std::unique_ptr<ChildProcess> server;
};

// Cuts a record line at every "," into the six form fields, as the uploader does.
inline ds::Http::Fields ServerTest::RecordFields(const std::string& line) {
  static const char* names[] = {"gameId", "studentId", "level", "score", "time", "data"};
  ds::Http::Fields f;
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t comma = line.find(',', pos);
    f.emplace_back(names[i], line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    pos = comma == std::string::npos ? line.size() : comma + 1;
  }
  return f;
}

}  // namespace dstest

#pragma once
// A PostgreSQL server of the test's own for the server's tests against
// that store (DS_TEST_STORE=postgresql): Debian's binaries, a temporary
// data folder, 127.0.0.1 and a free port, started on first use and
// stopped by its process id when the tests end. PostgreSQL will not run
// as root, which CI is: then it runs as the system user "postgres".
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/closed_port.h"

namespace dstest {

inline bool UsePostgres() {
  const char* v = std::getenv("DS_TEST_STORE");
  return v && std::string(v) == "postgresql";
}

class TestPostgres {
 public:
  static TestPostgres& Get() {
    static TestPostgres server;
    return server;
  }
  bool Ok() const { return ok_; }
  const std::string& Why() const { return why_; }

  // A new empty database's URL, or empty (see Why()).
  std::string NewDatabase() {
    if (!ok_) return "";
    const std::string name = "ds_" + std::to_string(getpid()) + "_" + std::to_string(++count_);
    PGconn* admin = PQconnectdb(("host=127.0.0.1 port=" + std::to_string(port_) + " dbname=postgres user=postgres").c_str());
    PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!made) why_ = PQerrorMessage(admin);
    PQclear(r);
    PQfinish(admin);
    return made ? "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name : "";
  }

  ~TestPostgres() {
    if (server_) {
      server_->Signal(SIGINT);  // fast shutdown
      server_->Wait(30);
      server_.reset();
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  TestPostgres() { ok_ = Start(); }

  bool Start() {
    std::string bin;
    std::error_code ec;
    for (const auto& v : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(v.path() / "bin/initdb") && v.path().string() > bin) bin = v.path().string();
    if (bin.empty()) return Fail("PostgreSQL is not installed (Debian's postgresql package)");
    bin += "/bin/";
    char tmpl[] = "/tmp/ds-pg-XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("no temporary folder");
    dir_ = tmpl;
    std::vector<std::string> as;  // the user to run as
    if (geteuid() == 0) {
      const passwd* pg = getpwnam("postgres");
      if (!pg) return Fail("running as root and there is no user 'postgres' to run PostgreSQL as");
      if (chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0) return Fail("cannot hand the data folder to 'postgres'");
      as = {"/usr/bin/setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups", "--"};
    }
    auto command = [&](std::vector<std::string> args) {
      args.insert(args.begin(), as.begin(), as.end());
      return args;
    };
    ChildProcess init;
    if (!init.Start(command({bin + "initdb", "-D", dir_ + "/data", "-A", "trust", "-U", "postgres", "-E", "UTF8",
                             "--no-locale", "-N"}),
                    dir_) ||
        init.Wait(120) != 0)
      return Fail("initdb failed: " + init.Err());
    // A free port may be taken by another test before postgres binds it:
    // then postgres ends at once, and is started again on another.
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = ClosedPort();
      server_ = std::make_unique<ChildProcess>();
      if (!server_->Start(command({bin + "postgres", "-D", dir_ + "/data", "-p", std::to_string(port_), "-c",
                                   "listen_addresses=127.0.0.1", "-c", "unix_socket_directories=" + dir_, "-c",
                                   "max_connections=300"}),
                          dir_))
        return Fail("postgres did not start");
      // Ready once it answers (generous for a busy two-core machine).
      const std::string conninfo = "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=postgres user=postgres";
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
      while (std::chrono::steady_clock::now() < end && !server_->Ended()) {
        if (PQping(conninfo.c_str()) == PQPING_OK) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!server_->Ended()) return Fail("postgres did not answer in 180 s: " + server_->Err());
    }
    return Fail("postgres ended three times: " + server_->Err());
  }
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }

  bool ok_ = false;
  std::string why_, dir_;
  int port_ = 0;
  int count_ = 0;
  std::unique_ptr<ChildProcess> server_;
};

}  // namespace dstest

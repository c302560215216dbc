#pragma once
// The real dailysteps-server for tests: a database in a temporary folder,
// 127.0.0.1 with an ephemeral port (or a given one, to come back on the
// same address), started and stopped by its process id.
#include <signal.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace dstest {

class SchoolServer {
 public:
  explicit SchoolServer(std::string dir) : dir_(std::move(dir)), db_(dir_ + "/school.db") {}
  ~SchoolServer() { Stop(); }

  const std::string& Db() const { return db_; }
  const std::string& Base() const { return base_; }
  int Port() const { return port_; }

  bool AddStudent(const std::string& user, const std::string& id, const std::string& name, const std::string& pw) {
    ChildProcess p;
    if (!p.Start({DS_SERVER_EXE, "add-student", "--db", db_, "--username", user, "--student-id", id, "--name", name},
                 dir_, pw + "\n"))
      return false;
    return p.Wait() == 0;
  }

  // `serve` (or `demo`) on `port` (0: a free one). False when no address came.
  bool Start(int port = 0, const std::string& command = "serve") {
    Stop();
    process_ = std::make_unique<ChildProcess>();
    if (!process_->Start({DS_SERVER_EXE, command, "--db", db_, "--bind", "127.0.0.1", "--port", std::to_string(port)},
                         dir_, "", {"DAILYSTEPS_DEMO_PASSWORD=demo1234"}))
      return false;
    const std::string line = process_->WaitForLine("listening on http://");
    if (line.empty()) return false;
    base_ = line.substr(std::string("listening on ").size());
    port_ = std::stoi(base_.substr(base_.rfind(':') + 1));
    return true;
  }

  void Stop() {
    if (!process_) return;
    process_->Signal(SIGTERM);
    process_->Wait(30);
    process_.reset();
  }
  bool Running() const { return process_ && process_->Running(); }

  // Every stored record as its six-field line, oldest first.
  std::vector<std::string> Records() const {
    ChildProcess p;
    std::vector<std::string> lines;
    if (!p.Start({DS_SERVER_EXE, "records", "--db", db_}, dir_) || p.Wait() != 0) return {"<records failed>"};
    std::istringstream in(p.Out());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string dir_, db_, base_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace dstest

#pragma once
// A child process for tests: stdin from a text, stdout and stderr to files,
// every wait bounded, killed by its id if still running at the end.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dstest {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // args[0] is the program; env holds extra NAME=value entries.
  bool Start(const std::vector<std::string>& args, const std::string& dir, const std::string& input = "",
             const std::vector<std::string>& env = {}) {
    static int counter = 0;
    const std::string base = dir + "/child" + std::to_string(++counter);
    in_ = base + ".in";
    out_ = base + ".out";
    err_ = base + ".err";
    std::ofstream(in_, std::ios::binary) << input;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in_.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : env) envStore.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  // The exit code; -1 when it ran past `seconds` (it is killed then), or
  // 128 + signal when a signal ended it.
  int Wait(double seconds = 30) {
    if (pid_ <= 0) return exit_;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Reap(WNOHANG)) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return exit_ = -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_;
  }

  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  bool Running() const { return pid_ > 0; }

  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }

  // True once the child has ended (its exit code is kept for Wait()).
  bool Ended() { return pid_ <= 0 || Reap(WNOHANG); }

  // The first stdout line starting with `prefix`, waiting at most `seconds`
  // (generous: a busy two-core machine starts a process slowly); empty if
  // none came or the child ended first.
  std::string WaitForLine(const std::string& prefix, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Whether it has ended is asked before reading, so a line written just
      // before the end is still seen; the exit code is kept for Wait().
      const bool ended = pid_ <= 0 || Reap(WNOHANG);
      std::istringstream lines(Out());
      std::string line;
      while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0 && !lines.eof()) return line;  // a whole line only
      if (ended) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
  }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // True once the child has ended; its exit code is then in exit_.
  bool Reap(int flags) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, flags);
    if (r == 0) return false;
    pid_ = -1;
    if (r > 0) exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  pid_t pid_ = -1;
  int exit_ = -1;
  std::string in_, out_, err_;
};

}  // namespace dstest

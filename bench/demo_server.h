#pragma once
// A demo school server on loopback for the benchmarks that post to it,
// started once a process in a temporary folder of its own.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/shell/school_server.h"

namespace dsbench {

struct DemoServer {
  std::string dir;
  dstest::SchoolServer server;
  bool ok = false;
  explicit DemoServer(const std::string& name)
      : dir((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string()),
        server((std::filesystem::create_directories(dir), dir)) {
    ok = server.Start(0, "demo");
  }
  ~DemoServer() {
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace dsbench

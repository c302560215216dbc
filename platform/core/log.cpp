#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace ds {
namespace {
struct LogState {
  bool toStderr = true;
  std::unique_ptr<std::ofstream> file;
  std::vector<std::string> lines;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
};
LogState& S() {
  static LogState s;
  return s;
}
}  // namespace

void Debug::Log(std::string_view line) {
  auto& s = S();
  s.lines.emplace_back(line);
  if (s.toStderr) {
    std::cerr << line << '\n';
  }
  if (s.file) {
    *s.file << line << '\n';
    s.file->flush();
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Debug::AddSink(Sink sink) {
  auto& s = S();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void Debug::RemoveSink(int id) {
  auto& v = S().sinks;
  std::erase_if(v, [id](const auto& p) { return p.first == id; });
}

void Debug::SetStderr(bool on) { S().toStderr = on; }

bool Debug::OpenFile(const std::string& path) {
  // The log names pupils: a new file is private. One that is there keeps
  // its mode (it may be a terminal, a pipe, or a file shared on purpose).
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) return false;
  S().file = std::move(f);
  return true;
}

void Debug::CloseFile() { S().file.reset(); }

const std::vector<std::string>& Debug::Lines() { return S().lines; }

bool Debug::Contains(std::string_view text) {
  for (const auto& l : S().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Debug::ClearLines() { S().lines.clear(); }

}  // namespace ds

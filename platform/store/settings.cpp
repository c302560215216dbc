#include "platform/store/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/data_dir.h"

namespace ds {
namespace {

using nlohmann::json;

struct Store {
  bool open = false;
  std::string dir, file;
  std::map<std::string, std::string> values;
};
Store& S() {
  static Store s;
  return s;
}

std::string Errno() { return std::strerror(errno); }

// Reads the whole file; false with `why` unless it is simply not there.
bool ReadFile(const std::string& path, std::string& text, bool& missing, std::string& why) {
  missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    why = Errno();
    return false;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Errno();
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Only an object of texts counts; anything else is damage.
bool Decode(const std::string& text, std::map<std::string, std::string>& out, std::string& why) {
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = text.empty() ? "empty file" : "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    why = std::string("expected an object of texts, found ") + j.type_name();
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) {
      why = "the value of '" + it.key() + "' is not a text";
      return false;
    }
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Write to a temporary file beside the real one, put it on disk, rename it
// over the old file, then put the folder entry on disk.
bool ReplaceFile(const std::string& dir, const std::string& file, const std::string& text, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string name = dir + "/." + Settings::kFileName + ".XXXXXX";
  std::vector<char> tmp(name.begin(), name.end());
  tmp.push_back('\0');
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    why = "cannot create a file in " + dir + ": " + Errno();
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) why = Errno();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = Errno();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = Errno();
  }
  if (ok && ::rename(tmp.data(), file.c_str()) != 0) {
    ok = false;
    why = Errno();
  }
  if (!ok) {
    ::unlink(tmp.data());
    return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

Store& Ready() {
  Store& s = S();
  if (!s.open) Settings::Open(DataDir::Get());
  return s;
}

void Save() {
  Store& s = S();
  json j = json::object();
  for (const auto& [k, v] : s.values) j[k] = v;
  // Texts that are not valid UTF-8 are stored with replacement characters.
  const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  if (!ReplaceFile(s.dir, s.file, text, why)) Debug::Log("Settings: cannot write " + s.file + ": " + why);
}

}  // namespace

void Settings::Open(const std::string& dataDir) {
  Store& s = S();
  s.open = true;
  s.dir = dataDir.empty() ? "." : dataDir;
  s.file = s.dir + "/" + kFileName;
  s.values.clear();
  std::string text, why;
  bool missing = false;
  if (!ReadFile(s.file, text, missing, why)) {
    if (!missing) Debug::Log("Settings: " + s.file + " cannot be read (" + why + "); starting with no settings");
    return;
  }
  std::map<std::string, std::string> values;
  if (!Decode(text, values, why)) {
    Debug::Log("Settings: " + s.file + " is damaged (" + why + "); starting with no settings");
    return;
  }
  s.values = std::move(values);
}

const std::string& Settings::FilePath() { return Ready().file; }

bool Settings::HasKey(const std::string& key) { return Ready().values.count(key) > 0; }

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  const auto& v = Ready().values;
  auto it = v.find(key);
  return it == v.end() ? defaultValue : it->second;
}

void Settings::SetString(const std::string& key, const std::string& value) {
  Ready().values[key] = value;
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  if (Ready().values.erase(key)) Save();
}

void Settings::DeleteAll() {
  Ready().values.clear();
  Save();
}

}  // namespace ds

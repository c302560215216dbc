/*
 * Runs the settings store against real files in a temporary folder: values surviving a reopen,
 * damaged content, replacement on write, and paths that cannot be read. Settings and the log are
 * reached through static calls, so the tests steer them by calling Open on a folder and clearing
 * the log lines. A check made after a second Open shows what reached the disk, while one made
 * straight after SetString can pass from memory alone. The fixture plants and reads raw bytes
 * without going through Settings, so the two sides can be compared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace {

using ds::Settings;
namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel processes out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("ds_settings_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run whose process id is reused could have left files here, and Entries would count
    // them.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.json").string();
    ds::Debug::ClearLines();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before a following Open reads it.
  void Put(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Read() const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directory order is unspecified, so a comparison with more than one expected name would need
  // sorting first.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  static int LogLinesWith(const std::string& text) {
    int n = 0;
    // Each line adds 0 or 1, however often the text occurs in it.
    for (const auto& l : ds::Debug::Lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  fs::path dir;
  std::string file;
};

TEST_F(SettingsFile, ValuesRoundTripThroughTheFile) {
  Settings::Open(dir.string());
  EXPECT_FALSE(Settings::HasKey("logindata"));
  EXPECT_EQ(Settings::GetString("logindata", "none"), "none");
  EXPECT_TRUE(ds::Debug::Lines().empty()) << "no file yet is not damage";

  const std::pair<std::string, std::string> values[] = {
      {"logindata", "20231001|陳小明"},
      {"server", "http://127.0.0.1:8080"},
      {"quote\"and\\slash", "line\nnext\ttab"},
      {"empty", ""},
      {"廣東話", "「你好」|｜"},
  };
  for (const auto& [k, v] : values) Settings::SetString(k, v);
  Settings::SetString("server", "http://school.example");
  Settings::DeleteKey("empty");

  Settings::Open(dir.string());  // as the next run would
  EXPECT_EQ(Settings::GetString("logindata"), "20231001|陳小明");
  EXPECT_EQ(Settings::GetString("server"), "http://school.example");
  EXPECT_EQ(Settings::GetString("quote\"and\\slash"), "line\nnext\ttab");
  EXPECT_EQ(Settings::GetString("廣東話"), "「你好」|｜");
  EXPECT_FALSE(Settings::HasKey("empty"));
  EXPECT_EQ(Settings::FilePath(), file);

  Settings::DeleteAll();
  Settings::Open(dir.string());
  EXPECT_FALSE(Settings::HasKey("logindata"));
  EXPECT_TRUE(ds::Debug::Lines().empty());
}

TEST_F(SettingsFile, DamagedFilesReadAsEmptyWithOneLogLineAndStayUntilTheNextWrite) {
  struct Case {
    std::string what, bytes, reason;
  };
  // The garbage bytes need their explicit length of 10: built from the bare literal, the string
  // would stop at the first zero byte, after 8.
  const Case cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not valid JSON"},
      {"truncated", "{\"logindata\": \"2023|陳", "not valid JSON"},
      {"empty", "", "empty file"},
      {"a list", "[\"logindata\", \"2023|陳\"]", "expected an object of texts, found array"},
      {"a number value", "{\"logindata\": 2023}", "the value of 'logindata' is not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds::Debug::ClearLines();
    Put(c.bytes);
    Settings::Open(dir.string());
    EXPECT_FALSE(Settings::HasKey("logindata"));
    EXPECT_EQ(Settings::GetString("logindata", "-"), "-");
    EXPECT_EQ(ds::Debug::Lines().size(), 1u);
    EXPECT_EQ(LogLinesWith("is damaged (" + c.reason + ")"), 1);
    EXPECT_EQ(Read(), c.bytes) << "left in place until a write";

    Settings::SetString("logindata", "7|李");
    // The loop variable is a reference into the array, so the subtraction gives the case's index;
    // a copy would break it. The folder is shared by all cases and earlier copies stay, so the
    // number climbs: "garbage" expects damaged-1, "truncated" damaged-2.
    const fs::path aside = dir / ("settings.json.damaged-" + std::to_string(&c - cases + 1));
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes) << "kept aside, not replaced";
    EXPECT_EQ(LogLinesWith("kept as " + aside.string()), 1);
    // Drops the lines about the damage, so the emptiness check below covers the reopen alone.
    ds::Debug::ClearLines();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetString("logindata"), "7|李");
    EXPECT_TRUE(ds::Debug::Lines().empty());
  }
}

TEST_F(SettingsFile, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
  Settings::Open(dir.string());
  // The 20 writes cycle through three keys with growing values: k0 ends at i = 18 with 900
  // characters, k1 at i = 19 with 950.
  for (int i = 0; i < 20; ++i) Settings::SetString("k" + std::to_string(i % 3), std::string(i * 50, 'x'));
  EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"});

  // A file held open by a reader keeps its old contents: the write renamed a
  // new file over it instead of rewriting it in place.
  std::ifstream before(file, std::ios::binary);
  const std::string old = Read();
  Settings::SetString("k0", "new");
  std::ostringstream seen;
  seen << before.rdbuf();
  EXPECT_EQ(seen.str(), old);
  // Read opens the path afresh and so finds the new file, while the stream opened earlier still
  // held the old one.
  EXPECT_NE(Read(), old);

  // The folder is made when it is missing.
  const fs::path nested = dir / "a" / "b";
  Settings::Open(nested.string());
  Settings::SetString("x", "1");
  EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

TEST_F(SettingsFile, AnUnreadableFileIsLoggedNotFatal) {
  fs::create_directories(file);  // a folder where the file should be
  Settings::Open(dir.string());
  EXPECT_FALSE(Settings::HasKey("logindata"));
  EXPECT_EQ(LogLinesWith("cannot be read"), 1);
  Settings::SetString("logindata", "3|C");  // cannot replace a folder: logged
  EXPECT_EQ(LogLinesWith("Settings: cannot write"), 1);
  EXPECT_EQ(Settings::GetString("logindata"), "3|C") << "kept for this run";
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"}) << "the failed temporary file is gone";
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverReplaced) {
  // Open fails (a link to itself) while a rename over it would work: a write
  // must not throw away what the file may hold.
  fs::create_symlink("settings.json", file);
  Settings::Open(dir.string());
  EXPECT_EQ(LogLinesWith("cannot be read"), 1);
  Settings::SetString("logindata", "3|C");
  Settings::SetString("server", "http://127.0.0.1:1");
  // One line for each of the two SetString calls: the second write is attempted and refused as
  // well.
  EXPECT_EQ(LogLinesWith("Settings: cannot write"), 2);
  EXPECT_EQ(Settings::GetString("logindata"), "3|C") << "kept for this run";
  // is_symlink looks at the link itself; a check that follows it would run into the loop.
  EXPECT_TRUE(fs::is_symlink(file)) << "left as it was";
  EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"});

  fs::remove(file);  // readable again (here: gone) by the next run
  Settings::Open(dir.string());
  Settings::SetString("logindata", "4|D");
  // Without this reopen the value could come from memory, as it did above when the write failed.
  Settings::Open(dir.string());
  EXPECT_EQ(Settings::GetString("logindata"), "4|D");
}

}  // namespace

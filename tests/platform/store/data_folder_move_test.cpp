// An earlier build's data folder comes over to the platform's folder with
// nothing lost: damaged files, files the new folder has already, a move cut
// short by a crash, and a second start after a finished move.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/data_folder_move.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // path under the folder -> bytes

// Gives each test its own temporary folder with an old and a new data folder inside. Neither
// exists until something is written to it, and whole folders are compared as maps from relative
// path to bytes, so a missing, extra or altered file fails the comparison.
class DataFolderMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/ds-move-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    from = dir + "/old/dailysteps";
    to = dir + "/new/dailysteps";
    // The log lines outlive a test; one test expects none at all after a second run.
    ds::Debug::ClearLines();
  }
  void TearDown() override { fs::remove_all(dir); }

  static void Write(const std::string& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
      // Makes subfolders such as page-features on the way. An empty map makes nothing, so the
      // folder itself stays missing.
      fs::create_directories(fs::path(folder + "/" + name).parent_path());
      std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
  }
  static Files Read(const std::string& folder) {
    Files out;
    std::error_code ec;
    // With the error code, a folder that is missing gives an empty map instead of an exception.
    // Missing and empty therefore look alike to the caller.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
      // Directories are passed over, so an empty one left behind has to be checked for separately.
      if (!it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      out[it->path().lexically_relative(folder).string()] = s.str();
    }
    return out;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    // A missing file gives 0, which matches none of the modes expected here. The mask drops the
    // file type bits.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }

  // What an earlier build leaves: settings, the outbox, refused records, the page cache.
  const Files earlier{
      {"settings.json", "{\"logindata\": \"S1|Amy\", \"serverAddress\": \"http://127.0.0.1:9\"}\n"},
      {"outbox.json", "{\"records\": []}\n"},
      {"refused.json", "{\"records\": []}\n"},
      {"page-features/0123abcd.orb", std::string("ORB\0\x01\xff binary", 14)},
  };
  std::string dir, from, to;
};

TEST_F(DataFolderMoveTest, EveryFileComesOverPrivatelyAndTheOldFolderKeepsANote) {
  Write(from, earlier);
  const ds::DataFolderMove::Report r = ds::DataFolderMove::Run(from, to);
  EXPECT_EQ(r.moved, 4);
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(r.left.empty()) << r.left.front();
  EXPECT_EQ(Read(to), earlier);
  // The old files were written with the default mode, so the move has to set 0600 itself instead
  // of carrying the mode over.
  for (const auto& [name, bytes] : earlier) EXPECT_EQ(Mode(to + "/" + name), 0600u) << name;
  EXPECT_EQ(Mode(to), 0700u);
  const Files rest = Read(from);
  ASSERT_EQ(rest.size(), 1u);
  // The note holds the resolved path, which differs from `to` where a parent such as /tmp is a
  // symlink.
  EXPECT_NE(rest.at(ds::DataFolderMove::kNoteName).find(fs::weakly_canonical(to).string()), std::string::npos);
  EXPECT_FALSE(fs::exists(from + "/page-features"));

  r.Log();
  EXPECT_TRUE(ds::Debug::Contains("DataDir: moved 4 file(s) from " + from));
  // The next start finds only the note: no report, nothing changes.
  ds::Debug::ClearLines();
  // The note must not count as data: otherwise it would be moved, and reported, on the next start.
  ds::DataFolderMove::Run(from, to).Log();
  EXPECT_TRUE(ds::Debug::Lines().empty());
  EXPECT_EQ(Read(to), earlier);
}

TEST_F(DataFolderMoveTest, TheNewFoldersFilesWinAndNothingOfTheOldIsLost) {
  struct Case {
    const char* name;
    std::string file, old;
    Files there, after;  // the new folder before and after
  };
  // Unparsable JSON is kept as .damaged-N and a differing file as .earlier-N, with N the first
  // free number: with outbox.json.damaged-1 taken, the next becomes damaged-2. Identical bytes
  // leave no second copy, and zero bytes count as damaged.
  const Case cases[] = {
      {"damaged JSON", "settings.json", "{\"logindata\": \"S1|A", {},
       {{"settings.json.damaged-1", "{\"logindata\": \"S1|A"}}},
      {"damaged JSON, earlier damage there", "outbox.json", "{\"records\": [",
       {{"outbox.json.damaged-1", "older damage"}},
       {{"outbox.json.damaged-1", "older damage"}, {"outbox.json.damaged-2", "{\"records\": ["}}},
      {"an empty JSON file", "refused.json", "", {}, {{"refused.json.damaged-1", ""}}},
      {"the same file there", "settings.json", "{\"a\": \"1\"}", {{"settings.json", "{\"a\": \"1\"}"}},
       {{"settings.json", "{\"a\": \"1\"}"}}},
      {"a different file there", "settings.json", "{\"a\": \"old\"}", {{"settings.json", "{\"a\": \"new\"}"}},
       {{"settings.json", "{\"a\": \"new\"}"}, {"settings.json.earlier-1", "{\"a\": \"old\"}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one pair of folders, so numbered copies left by the case before would shift
    // the names expected here.
    fs::remove_all(dir + "/old");
    fs::remove_all(dir + "/new");
    Write(from, {{c.file, c.old}});
    Write(to, c.there);
    const ds::DataFolderMove::Report r = ds::DataFolderMove::Run(from, to);
    // Counts old files dealt with, not files written: it is 1 even where the same file was there
    // already.
    EXPECT_EQ(r.moved, 1);
    EXPECT_TRUE(r.left.empty());
    EXPECT_EQ(Read(to), c.after);
    // The old folder may still hold the note, so only the file itself is looked for.
    EXPECT_EQ(Read(from).count(c.file), 0u);
  }
}

TEST_F(DataFolderMoveTest, AMoveCutShortByACrashIsFinishedByTheNextStart) {
  Write(from, earlier);
  // The crash happens in a child process, whose _exit runs no destructors and no TearDown, so the
  // folders stay as they were at that moment for the parent to look at.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int placed = 0;
    // Dies with two files in the new folder, before anything old is removed.
    ds::DataFolderMove::Run(from, to, [&](const std::string&) {
      // The callback runs after a file is in place. Code 9 tells this death from a run that
      // finished before a second file, which exits with 0.
      if (++placed == 2) _exit(9);
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
  // Old files are removed only after copying, so a crash at this point leaves at worst duplicates.
  EXPECT_EQ(Read(from), earlier);  // the old data all still there
  EXPECT_EQ(Read(to).size(), 2u);

  const ds::DataFolderMove::Report r = ds::DataFolderMove::Run(from, to);
  // All four count again, including the two placed before the crash. Those are found identical, so
  // no .earlier or .damaged copies appear.
  EXPECT_EQ(r.moved, 4);
  EXPECT_EQ(r.earlier + r.damaged, 0);
  EXPECT_EQ(Read(to), earlier);
  EXPECT_EQ(Read(from).size(), 1u);  // the note
}

TEST_F(DataFolderMoveTest, WhatIsNoPlainFileOrCannotBeReadStaysWhereItIs) {
  Write(from, earlier);
  fs::create_symlink(dir + "/elsewhere.json", from + "/linked.json");
  const bool root = ::geteuid() == 0;  // the superuser reads every file
  // Mode 0 makes the file unreadable to its owner, but not to the superuser, hence the two sets of
  // expected counts.
  if (!root) ASSERT_EQ(::chmod((from + "/outbox.json").c_str(), 0), 0);
  const ds::DataFolderMove::Report r = ds::DataFolderMove::Run(from, to);
  EXPECT_EQ(r.moved, root ? 4 : 3);
  // Must stop the test on a mismatch, because the entries are indexed below.
  ASSERT_EQ(r.left.size(), root ? 1u : 2u);
  EXPECT_EQ(r.left[0], "linked.json: not a plain file");
  EXPECT_TRUE(fs::is_symlink(from + "/linked.json"));
  EXPECT_FALSE(fs::exists(to + "/linked.json"));
  if (!root) {
    EXPECT_NE(r.left[1].find("outbox.json: "), std::string::npos) << r.left[1];
    EXPECT_TRUE(fs::exists(from + "/outbox.json"));
    EXPECT_FALSE(fs::exists(to + "/outbox.json"));
    ASSERT_EQ(::chmod((from + "/outbox.json").c_str(), 0600), 0);
  }
  r.Log();
  EXPECT_TRUE(ds::Debug::Contains("DataDir: stays in " + from + ": linked.json: not a plain file"));
}

TEST_F(DataFolderMoveTest, FoldersThatAreOneOrInsideTheOtherMoveNothing) {
  Write(from, earlier);
  // In turn: the same folder, the same with a trailing slash, the new inside the old, and the old
  // inside the new. A plain string comparison would catch only the first.
  for (const std::string& other : {from, from + "/", from + "/sub", dir + "/old"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(ds::DataFolderMove::Run(from, other).moved, 0);
    // Equality also shows that no note was written.
    EXPECT_EQ(Read(from), earlier);
  }
}

// On Linux SDL's folder for the app is the one earlier builds used, so
// nothing needs to move there.
TEST(DataDirTest, OnLinuxThePlatformFolderIsWhereEarlierBuildsKeptTheirData) {
#ifndef __linux__
  GTEST_SKIP() << "Linux folders only";
#endif
  char tmpl[] = "/tmp/ds-xdg-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string xdg = tmpl;
  const char* was = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards `was` serves only to
  // tell unset from empty.
  const std::string saved = was ? was : "";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  const std::string platform = ds::DataDir::PlatformFolder();
  const std::string earlier = ds::DataDir::EarlierFolder();
  // Restored before the skip and the checks, so that leaving early cannot pass the temporary
  // folder on to later tests.
  if (was) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  fs::remove_all(xdg);
  if (platform.empty()) GTEST_SKIP() << "no SDL library on this machine";
  EXPECT_EQ(platform, xdg + "/dailysteps");
  // With both paths equal, the move is the same-folder case tested above and does nothing.
  EXPECT_EQ(earlier, platform);
}

}  // namespace

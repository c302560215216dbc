// What holds a pupil's data is private to the user the app runs as: the
// data folder, the files in it and the log file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"

namespace {

namespace fs = std::filesystem;

class PrivateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ds-private-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    oldMask = ::umask(022);  // the usual default, under which new files are 0644
  }
  void TearDown() override {
    ::umask(oldMask);
    ds::Debug::CloseFile();
    fs::remove_all(dir);
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
  std::string dir;
  mode_t oldMask = 0;
};

TEST_F(PrivateFiles, ADataFolderThatIsMissingIsMadeForTheUserAlone) {
  const std::string data = dir + "/share/dailysteps";
  ds::DataDir::Set(data);
  std::string why;
  ASSERT_TRUE(ds::DataDir::Prepare(why)) << why;
  EXPECT_EQ(Mode(data), 0700u);
  EXPECT_EQ(Mode(dir + "/share"), 0700u);
  // The first settings write into a folder nobody prepared makes it private too.
  const std::string other = dir + "/other/data";
  ds::Settings::Open(other);
  ds::Settings::SetString("k", "v");
  EXPECT_EQ(Mode(other), 0700u);
  EXPECT_EQ(Mode(other + "/settings.json"), 0600u);
}

TEST_F(PrivateFiles, AFolderThatIsThereKeepsItsMode) {
  const std::string data = dir + "/chosen";
  ASSERT_EQ(::mkdir(data.c_str(), 0750), 0);
  ds::DataDir::Set(data);
  std::string why;
  ASSERT_TRUE(ds::DataDir::Prepare(why)) << why;
  EXPECT_EQ(Mode(data), 0750u);
  std::ofstream(dir + "/file") << "x";
  ds::DataDir::Set(dir + "/file/data");
  EXPECT_FALSE(ds::DataDir::Prepare(why));
  EXPECT_NE(why.find(dir + "/file"), std::string::npos) << why;
}

TEST_F(PrivateFiles, ANewLogFileIsPrivateAndAnOldOneKeepsItsModeAndLines) {
  const std::string log = dir + "/run.log";
  ASSERT_TRUE(ds::Debug::OpenFile(log));
  ds::Debug::Log("S1 陳大文 logged in");
  ds::Debug::CloseFile();
  EXPECT_EQ(Mode(log), 0600u);

  ASSERT_EQ(::chmod(log.c_str(), 0640), 0);
  ASSERT_TRUE(ds::Debug::OpenFile(log));
  ds::Debug::Log("second run");
  ds::Debug::CloseFile();
  EXPECT_EQ(Mode(log), 0640u);
  std::ifstream in(log);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "S1 陳大文 logged in");
  EXPECT_EQ(second, "second run");
}

}  // namespace

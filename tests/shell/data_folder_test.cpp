// A pupil's data kept by an earlier build in another folder comes over to
// the data folder in use: the login is back, the settings are kept, the
// refused record is listed for the teacher and the waiting records reach
// the school server.
#include <fstream>

#include "platform/store/data_folder_move.h"
#include "shell/teacher_settings_controller.h"
#include "tests/shell/school_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;

class ShellDataFolder : public ShellTest {};

TEST_F(ShellDataFolder, AnEarlierFolderMovesWithItsLoginSettingsAndOutbox) {
  SchoolServer server(dir);
  ASSERT_TRUE(server.Start());
  const std::string old = dir + "/earlier/dailysteps";
  ds::Settings::Open(old);
  ds::Settings::SetString(LoginController::kAccountKey, "S1|Amy");
  ds::Settings::SetString(shell::ServerConfig::kSettingsKey, server.Base());
  shell::RecordOutbox waiting(old + "/" + shell::RecordOutbox::kFileName);
  ASSERT_TRUE(waiting.Add({shell::RecordOutbox::NewKey(), {"G12", "S1", "1", "3", "40.5", "0:1:T"}}));
  ASSERT_TRUE(waiting.Add({shell::RecordOutbox::NewKey(), {"G13", "S1", "0", "5", "33.5", "1:1:T"}}));
  shell::OutboxEntry refused{shell::RecordOutbox::NewKey(), {"G16", "S1", "2", "1", "9.5", "x"}};
  refused.refusals = DataController::kRefusalsBeforeKept;
  refused.lastError = "HTTP 400";
  ASSERT_TRUE(shell::RecordOutbox(old + "/" + DataController::kRefusedFileName).Add(refused));
  std::filesystem::create_directories(old + "/page-features");
  std::ofstream(old + "/page-features/0123abcd.orb", std::ios::binary) << std::string("ORB\0\x01", 5);

  const ds::DataFolderMove::Report r = ds::DataFolderMove::Run(old, dataDir);
  EXPECT_EQ(r.moved, 4);
  EXPECT_TRUE(r.left.empty());
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/page-features/0123abcd.orb"));

  UseServer("");  // the address comes from the moved settings
  Restart();
  EXPECT_EQ(shell::ServerConfig::InEffect(), shell::ServerConfig::Source::Settings);
  ASSERT_NE(Login(), nullptr);
  EXPECT_TRUE(Login()->isLogin);
  EXPECT_EQ(Login()->student_id, "S1");
  ASSERT_TRUE(StepUntil([] { return Uploader()->Outbox().Empty() && !Uploader()->Retrying(); }));
  EXPECT_EQ(server.Records(), (std::vector<std::string>{"G12,S1,1,3,40.5,0:1:T", "G13,S1,0,5,33.5,1:1:T"}));
  ASSERT_EQ(Uploader()->Refused().Size(), 1u);
  EXPECT_NE(TeacherSettingsController::RefusedText(Uploader()->Refused()).find("G16"), std::string::npos);
}

}  // namespace

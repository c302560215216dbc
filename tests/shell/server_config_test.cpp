// Where the school server is: --server, else DAILYSTEPS_SERVER, else the default.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "shell/server_config.h"

namespace {

using shell::ServerConfig;

// The command-line address, the environment variable and the log lines belong to the process, not
// to a test, so what one test sets would otherwise leak into the next.
class ShellServerConfig : public ::testing::Test {
 protected:
  // Runs even after a failed ASSERT. The empty base URL takes away the command-line address, so
  // the lower sources count again.
  void TearDown() override {
    ServerConfig::SetBaseUrl("");
    unsetenv(ServerConfig::kEnvironmentVariable);
    ds::Debug::ClearLines();
  }
};

TEST_F(ShellServerConfig, TheCommandLineWinsOverTheEnvironmentOverTheDefault) {
  unsetenv(ServerConfig::kEnvironmentVariable);
  EXPECT_EQ(ServerConfig::BaseUrl(), "http://127.0.0.1:8765");
  // The final 1 lets setenv replace an existing value. The trailing slash is dropped on reading.
  setenv(ServerConfig::kEnvironmentVariable, "https://school.example/app/", 1);
  EXPECT_EQ(ServerConfig::BaseUrl(), "https://school.example/app");
  // Both trailing slashes must go, because the path given to Url brings its own: exactly one is
  // left between port and path.
  ServerConfig::SetBaseUrl("http://127.0.0.1:9000//");
  EXPECT_EQ(ServerConfig::Url("/Testing/Login2.php"), "http://127.0.0.1:9000/Testing/Login2.php");
  ServerConfig::SetBaseUrl("");
  EXPECT_EQ(ServerConfig::BaseUrl(), "https://school.example/app");
}

TEST_F(ShellServerConfig, PlainHttpToAnotherMachineIsReported) {
  struct Case {
    const char* base;
    bool unsafe;
  };
  // Two things must meet for true: the http scheme and a host other than loopback. Port and path
  // play no part, and a user name before the @ is not taken for the host.
  for (const Case c : {Case{"http://127.0.0.1:8765", false}, Case{"http://localhost", false},
                       Case{"http://[::1]:80", false}, Case{"https://school.example", false},
                       Case{"http://school.example", true}, Case{"http://10.0.0.5:8080/x", true},
                       Case{"http://user@school.example", true}}) {
    EXPECT_EQ(ServerConfig::IsPlainHttpOffLoopback(c.base), c.unsafe) << c.base;
  }
  ServerConfig::SetBaseUrl("http://school.example");
  ServerConfig::WarnIfUnsafe();
  EXPECT_TRUE(ds::Debug::Contains("plain HTTP to another machine"));
  // The two warnings differ in wording, so the line already logged for plain HTTP cannot satisfy
  // the next check.
  ServerConfig::SetBaseUrl("ftp://school.example");
  ServerConfig::WarnIfUnsafe();
  EXPECT_TRUE(ds::Debug::Contains("is not http:// or https://"));
}

TEST_F(ShellServerConfig, ATypedAddressIsCheckedWithAMessageForTheTeacher) {
  struct Case {
    const char* url;
    const char* message;  // "" when usable
  };
  // Each bad address breaks one rule and expects that rule's message. The scheme must be lower
  // case, ports 0 and 65536 sit just outside the range, and a colon with no digits after it is a
  // bad port, not a missing one.
  const Case cases[] = {
      {"http://192.168.1.10:8765", ""},
      {"https://school.example/app/", ""},
      {"http://[::1]:8080", ""},
      {"HTTP://school.example", "地址要用 http:// 或者 https:// 開頭"},
      {"ftp://school.example", "地址要用 http:// 或者 https:// 開頭"},
      {"school.example", "地址要用 http:// 或者 https:// 開頭"},
      {"", "請輸入伺服器地址"},
      {"http://", "地址要有主機名稱，例如 http://192.168.1.10:8765"},
      {"http://:8765", "地址要有主機名稱，例如 http://192.168.1.10:8765"},
      {"http://school example", "地址入面唔可以有空格"},
      {"http://school.example\n", "地址入面唔可以有空格"},
      {"http://a@school.example", "地址唔可以包含用戶名或者密碼"},
      {"http://school.example:0", "連接埠要係 1 至 65535 嘅數字"},
      {"http://school.example:65536", "連接埠要係 1 至 65535 嘅數字"},
      {"http://school.example:80a", "連接埠要係 1 至 65535 嘅數字"},
      {"http://school.example:", "連接埠要係 1 至 65535 嘅數字"},
      {"http://sch;ool.example", "地址嘅主機名稱唔啱"},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerConfig::Check(c.url), c.message) << c.url;
}

// The stored address counts below the command line and the environment;
// a bad one in the file counts as none.
TEST_F(ShellServerConfig, TheStoredAddressComesAfterTheCommandLineAndTheEnvironment) {
  // mkdtemp writes the folder's name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/ds-config-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  ds::Settings::Open(tmpl);
  unsetenv(ServerConfig::kEnvironmentVariable);
  EXPECT_EQ(ServerConfig::InEffect(), ServerConfig::Source::Default);
  // Store returns an empty string on success, else the message that Check gives, and then keeps
  // the former address.
  EXPECT_EQ(ServerConfig::Store("http://10.0.0.5:8765/"), "");
  EXPECT_EQ(ServerConfig::BaseUrl(), "http://10.0.0.5:8765");
  EXPECT_EQ(ServerConfig::InEffect(), ServerConfig::Source::Settings);
  EXPECT_EQ(ServerConfig::Store("ftp://x"), "地址要用 http:// 或者 https:// 開頭");
  EXPECT_EQ(ServerConfig::BaseUrl(), "http://10.0.0.5:8765");  // unchanged
  setenv(ServerConfig::kEnvironmentVariable, "https://env.example", 1);
  EXPECT_EQ(ServerConfig::InEffect(), ServerConfig::Source::Environment);
  ServerConfig::SetBaseUrl("http://127.0.0.1:9000");
  EXPECT_EQ(ServerConfig::InEffect(), ServerConfig::Source::CommandLine);
  ServerConfig::SetBaseUrl("");
  unsetenv(ServerConfig::kEnvironmentVariable);
  // Written past Store and its check, so BaseUrl itself has to turn the value down when reading.
  ds::Settings::SetString(ServerConfig::kSettingsKey, "javascript:alert(1)");
  EXPECT_EQ(ServerConfig::BaseUrl(), ServerConfig::kDefaultBaseUrl);
  // TearDown leaves settings alone, so they are emptied here, while their folder still exists.
  ds::Settings::DeleteAll();
  std::filesystem::remove_all(tmpl);
}

}  // namespace

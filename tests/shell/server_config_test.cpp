// Where the school server is: --server, else DAILYSTEPS_SERVER, else the default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "shell/server_config.h"

namespace {

using shell::ServerConfig;

class ShellServerConfig : public ::testing::Test {
 protected:
  void TearDown() override {
    ServerConfig::SetBaseUrl("");
    unsetenv(ServerConfig::kEnvironmentVariable);
    ds::Debug::ClearLines();
  }
};

TEST_F(ShellServerConfig, TheCommandLineWinsOverTheEnvironmentOverTheDefault) {
  unsetenv(ServerConfig::kEnvironmentVariable);
  EXPECT_EQ(ServerConfig::BaseUrl(), "http://127.0.0.1:8765");
  setenv(ServerConfig::kEnvironmentVariable, "https://school.example/app/", 1);
  EXPECT_EQ(ServerConfig::BaseUrl(), "https://school.example/app");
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
  for (const Case c : {Case{"http://127.0.0.1:8765", false}, Case{"http://localhost", false},
                       Case{"http://[::1]:80", false}, Case{"https://school.example", false},
                       Case{"http://school.example", true}, Case{"http://10.0.0.5:8080/x", true},
                       Case{"http://user@school.example", true}}) {
    EXPECT_EQ(ServerConfig::IsPlainHttpOffLoopback(c.base), c.unsafe) << c.base;
  }
  ServerConfig::SetBaseUrl("http://school.example");
  ServerConfig::WarnIfUnsafe();
  EXPECT_TRUE(ds::Debug::Contains("plain HTTP to another machine"));
  ServerConfig::SetBaseUrl("ftp://school.example");
  ServerConfig::WarnIfUnsafe();
  EXPECT_TRUE(ds::Debug::Contains("is not http:// or https://"));
}

}  // namespace

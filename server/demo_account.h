#pragma once
// The account that `dailysteps-server demo` makes, so a new developer can
// log in at once. Its password is a setting: DAILYSTEPS_DEMO_PASSWORD, with
// a well-known default that is fine only for a server on loopback.
#include <string>

#include "server/database.h"

namespace dsserver {

struct DemoAccount {
  static constexpr const char* kPasswordVariable = "DAILYSTEPS_DEMO_PASSWORD";
  static constexpr const char* kDefaultPassword = "demo1234";

  std::string username = "demo";
  std::string password = kDefaultPassword;
  std::string studentId = "D0001";
  std::string name = "示範學生";

  // The defaults, with the password from the environment when set.
  static DemoAccount FromEnvironment();
  // Adds the account, or sets its password to this one, so the password
  // printed at start is the one that works. False with *error on failure.
  bool Ensure(Database& db, std::string* error) const;
};

}  // namespace dsserver

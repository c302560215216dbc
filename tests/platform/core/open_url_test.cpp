/*
 * Checks which addresses OpenUrl passes to the installed opener and which it refuses, seen from
 * three sides: the return value, the calls a recording opener gets and the debug log. The opener
 * and the log are shared by the whole process, so each case starts by clearing the log and the
 * record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/open_url.h"
#include "platform/core/log.h"

namespace {

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://school.example/Quillory.pdf", true},
      {"http://127.0.0.1:8080/Quillory.pdf", true},
      {"HTTPS://School.Example/a?b=1#c", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://school.example/book.pdf", false},
      {"/Quillory.pdf", false},
      {"https://", false},
      {"https:///path", false},
      {"http://school.example/a b", false},
      {"http://school.example/\n--flag", false},
      {"", false},
  };
  std::vector<std::string> opened;
  ds::SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  for (const auto& c : cases) {
    ds::Debug::ClearLines();
    opened.clear();
    EXPECT_EQ(ds::OpenUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    // The log must agree with the result both ways: a refusal leaves its line and an accepted
    // address does not.
    EXPECT_EQ(ds::Debug::Contains("OpenUrl: refused"), !c.opened) << c.url;
  }
  // The opener captures the local vector by reference, so it has to be removed before this test
  // returns.
  ds::SetUrlOpener(nullptr);
  // Without an opener (headless runs, tests) nothing starts, but it is logged.
  ds::Debug::ClearLines();
  EXPECT_TRUE(ds::OpenUrl("https://school.example/Quillory.pdf"));
  EXPECT_TRUE(ds::Debug::Contains("OpenUrl: https://school.example/Quillory.pdf"));
}

TEST(OpenUrl, ARefusedAddressIsLoggedWithoutItsControlCharacters) {
  ds::Debug::ClearLines();
  EXPECT_FALSE(ds::OpenUrl("file:///x\r\nforged line"));
  ASSERT_FALSE(ds::Debug::Lines().empty());
  EXPECT_EQ(ds::Debug::Lines().back().find('\n'), std::string::npos);
}

}  // namespace

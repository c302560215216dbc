/*
 * Checks that text resources come back byte for byte from a fixture folder, and that a name which
 * cannot be served gives empty text and one log line instead of a failure.
 */
#include <gtest/gtest.h>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/store/resources.h"

namespace {

class Texts : public ::testing::Test {
 protected:
  void SetUp() override {
    ds::Assets::SetContentRoot(std::string(DS_FIXTURES) + "/store");
    ds::Debug::ClearLines();
  }
  // The content root is static and outlives the test, so it is set back for whatever runs next in
  // the same program.
  void TearDown() override { ds::Assets::SetContentRoot("content"); }
};

TEST_F(Texts, BytesComeBackExactlyAsStored) {
  EXPECT_EQ(ds::Resources::LoadText("crlf_titles"), "Chapter 1\r\n第一章：刷牙\r\n\r\nlast line, no end");
  EXPECT_EQ(ds::Resources::LoadText("lf_only"), "one\ntwo\n");
  EXPECT_TRUE(ds::Debug::Lines().empty());
}

TEST_F(Texts, MissingOrEscapingNamesGiveEmptyTextAndALogLine) {
  struct Case {
    std::string name, log;
  };
  const Case cases[] = {
      {"MyTitleText", "Resources.LoadText: no text 'MyTitleText'"},
      {"../texts/lf_only", "Resources.LoadText: refused the name '../texts/lf_only'"},
      {"/etc/hostname", "refused the name"},
      {"", "refused the name ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count of one below covers this name alone.
    ds::Debug::ClearLines();
    EXPECT_EQ(ds::Resources::LoadText(c.name), "");
    ASSERT_EQ(ds::Debug::Lines().size(), 1u);
    EXPECT_NE(ds::Debug::Lines()[0].find(c.log), std::string::npos) << ds::Debug::Lines()[0];
  }
}

}  // namespace

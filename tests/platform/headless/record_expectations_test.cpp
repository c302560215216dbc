#include "platform/backend/headless/record_expectations.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/backend/headless/runner.h"

namespace {

using namespace ds;

Playscript Script(const std::string& text) {
  std::vector<std::string> errors;
  Playscript p = Playscript::Parse("game.play", text, errors);
  EXPECT_TRUE(errors.empty());
  return p;
}

TEST(StoredRecords, EachExpectationNeedsAStoredLineOfItsOwn) {
  const std::vector<std::string> stored = {"G01,S1,0,7,12.5,0:0:T|1:1:T", "G01,S1,1,5,9,0:0:T|1:2:F"};
  struct Case {
    const char* script;
    int rc;
    const char* said;  // in the report, when it fails
  };
  const Case cases[] = {
      {"expect-records 2\nexpect-record G01,S1,0,7,.*\nexpect-record G01,S1,1,5,9,0:0:T\\|1:2:F\n", 0, ""},
      // The broad pattern comes first and fits both lines; the narrow one still gets its line.
      {"expect-record G01,.*\nexpect-record G01,S1,0,.*\n", 0, ""},
      // Two expectations cannot share one stored line.
      {"expect-record G01,S1,0,.*\nexpect-record G01,S1,0,7,.*\n", 1,
       "game.play:2: expect-record G01,S1,0,7,.*: every record it matches is taken by another expect-record"},
      // A pattern matches the whole line, not a part of it.
      {"expect-record G01,S1,0,7\n", 1, "game.play:1: expect-record G01,S1,0,7: no stored record matches it"},
      {"expect-records 3\n", 1, "game.play:1: expect-records 3: the server stored 2"},
      {"expect-record (\n", 1, "game.play:1: expect-record (: is not a valid pattern"},
      {"wait 1\nexpect-log stored\n", 0, ""},  // no record expectations: nothing to hold
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(CheckStoredRecords(Script(c.script), stored, out), c.rc) << c.script << out.str();
    if (c.rc == 0) {
      EXPECT_EQ(out.str(), "") << c.script;
      continue;
    }
    EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
    // A failure lists what was stored, so the fault can be seen at once.
    EXPECT_NE(out.str().find("stored records (2):\n  G01,S1,0,7,12.5,0:0:T|1:1:T\n  G01,S1,1,5,9,0:0:T|1:2:F\n"),
              std::string::npos)
        << out.str();
  }
}

TEST(StoredRecords, NoRecordsStoredFailsEveryPatternAndCountsZero) {
  std::ostringstream out;
  EXPECT_EQ(CheckStoredRecords(Script("expect-records 0\n"), {}, out), 0) << out.str();
  EXPECT_EQ(CheckStoredRecords(Script("expect-record .*\n"), {}, out), 1);
  EXPECT_NE(out.str().find("stored records (0):"), std::string::npos) << out.str();
}

TEST(PlayscriptCheck, ReportsEveryBadLineWithoutRunningAny) {
  const auto errors = Runner::Check(Script("frames 2\nwait 1e12\nclick-text 好\nexpect-records -1\nwobble\n"));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "game.play:2: wait 1e12: wants seconds from 0 to 86400");
  EXPECT_EQ(errors[1], "game.play:4: expect-records -1: wants a record count from 0 to 100000");
  EXPECT_EQ(errors[2], "game.play:5: wobble: unknown command");
}

}  // namespace

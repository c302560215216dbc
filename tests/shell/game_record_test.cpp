// The result line every game makes, and when it makes none.
#include <gtest/gtest.h>

#include "shell/game_record.h"
#include "shell/scene_helper.h"
#include "support/world_fixture.h"

namespace {

using dstest::WorldTest;
using shell::GameRecord;

// Checks the comma-separated result line a game makes and the conditions under which it is handed
// to the context. Records are built here and then either formatted directly with a given id and
// student, or submitted, in which case the id comes from the context's realid. A refused
// submission must leave the context's log as it was.
GameRecord Make(int level, int score, float seconds, GameRecord::Seconds format = GameRecord::Seconds::General) {
  GameRecord r;
  r.level = level;
  r.score = score;
  r.seconds = seconds;
  r.secondsFormat = format;
  return r;
}

TEST(GameRecordLine, SixFieldsWithTheDetailJoinedByBars) {
  struct Case {
    GameRecord record;
    const char* line;
  };
  GameRecord twoEntries = Make(1, 7, 12.5f);
  // Entry returns the record itself, so calls chain. Numbers are joined by colons and closed with
  // T or F: {0, 2} and true become 0:2:T, and a bar separates the next entry.
  twoEntries.Entry({0, 2}, true).Entry({1, 0}, false);
  // Truncated drops the fraction and does not round, so 59.99 s is written as 59 and not 60.
  GameRecord truncated = Make(0, 3, 59.99f, GameRecord::Seconds::Truncated);
  truncated.Entry("a:b:T");
  GameRecord tenStars = Make(0, 10, 1.0f / 3);
  const Case cases[] = {
      {twoEntries, "G10,S1,1,7,12.5,0:2:T|1:0:F"},
      {truncated, "G10,S1,0,3,59,a:b:T"},
      {tenStars, "G10,S1,0,10,0.3333333,"},  // ten is "10", never ':'
  };
  for (const Case& c : cases) EXPECT_EQ(c.record.Line("G10", "S1"), c.line);
}

class GameRecordContext : public WorldTest {};

TEST_F(GameRecordContext, NoContextOrNoIdMakesNoRecordAndOneLogLine) {
  const GameRecord record = Make(0, 1, 1);
  EXPECT_FALSE(record.Submit("Game"));
  EXPECT_EQ(ds::Debug::Lines().size(), 1u);

  auto* context = ds::World::Get().Create("SceneHelper")->AddComponent<SceneHelper>();
  SceneHelper::sc = context;
  // The table has indices 0 to 17, so -1 and 18 test both edges. Each case must leave the earlier
  // log text alone.
  for (const int realid : {-1, 18, 13, 17}) {  // outside the table, and the two "/" games
    context->realid = realid;
    context->log = "kept";
    EXPECT_FALSE(record.Submit("Game")) << realid;
    EXPECT_EQ(context->log, "kept") << realid;
  }
  context->realid = 9;
  // Index 9 gives G10. The student field is blank because nobody logged in here, and the line
  // still keeps all its commas so the fields stay in place.
  EXPECT_EQ(record.Submit("Game").value_or(""), "G10,,0,1,1,");
  EXPECT_EQ(context->log, "G10,,0,1,1,");
  // sc is static and outlives this test, so it is cleared before the world that owns the context
  // goes away.
  SceneHelper::sc = {};
}

TEST(GameRecordText, ReplacementIsLiteral) {
  // Every occurrence is replaced, not just the first. The next case shows that a percent sign or
  // an unclosed brace has no special meaning.
  EXPECT_EQ(shell::ReplaceAll("你得到{0}粒星！{0}", "{0}", "10"), "你得到10粒星！10");
  EXPECT_EQ(shell::ReplaceAll("{1}%s{0", "{0}", "x"), "{1}%s{0");
  EXPECT_EQ(shell::ReplaceAll("ab", "", "x"), "ab");
  EXPECT_EQ(shell::CountText(10), "10");
}

}  // namespace

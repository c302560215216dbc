// What a teacher reads about a record: the answers by the names the child
// saw (from the content's record files), the stars out of the most a game
// gives, the level by its name, and records the content cannot explain
// marked doubtful.
#include "server/game_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "server/answer_content.h"

namespace {

using dsserver::AnswerContent;
using dsserver::GameCatalogue;
using dsserver::Record;

// Student S1 and time 12 are fixed, since the cases vary only the game, level, score and answer
// data. The braces fill Record in its field order: game, student, level, score, time, data.
Record R(const std::string& game, const std::string& level, const std::string& score, const std::string& data) {
  return {game, "S1", level, score, "12", data};
}

// Ends each line with a break, so that {"a", "b"} and {"ab"} compare unequal and a failure prints
// the whole list as readable text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(GameCatalogueTest, TheBuiltInContentIsRead) { EXPECT_EQ(AnswerContent::Get().Problem(), ""); }

TEST(GameCatalogueTest, AnswersAreNamedAsTheChildSawThem) {
  struct Case {
    // The data is a list of pieces split by "|", each two numbers and a mark, T or F. In G01 both
    // numbers count from 0 while the text counts slots from 1: "1:2:F" reads as slot 2 holding
    // step 2, with step 1 named as the right one.
    Record record;
    std::vector<std::string> lines;
  } cases[] = {
      {R("G01", "1", "5", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"),
       {"次序錯了的步驟：「刷上面嘅牙齒」、「刷下面嘅牙齒」。", "第 1 格放了「擠牙膏」：正確",
        "第 2 格放了「刷下面嘅牙齒」：錯誤（應是「刷上面嘅牙齒」）", "第 3 格放了「刷上面嘅牙齒」：錯誤（應是「刷下面嘅牙齒」）",
        "第 4 格放了「刷牙齒裏面」：正確", "第 5 格放了「漱口」：正確", "第 6 格放了「沖乾淨牙刷」：正確",
        "第 7 格放了「抹乾淨個嘴」：正確"}},
      {R("G10", "1", "3", "0:1:T|1:5:F|2:3:T|3:4:T"),
       {"揀了牙刷：是要找的物品", "揀了足球：不是要找的物品", "揀了漱口杯：是要找的物品", "揀了毛巾：是要找的物品"}},
      {R("G11", "0", "2", "0:1:T|1:2:T|2:0:F"),
       {"第 1 關，天氣熱，所穿衣物保暖度合共 1：合適", "第 2 關，天氣涼，所穿衣物保暖度合共 2：合適",
        "第 3 關，天氣凍，所穿衣物保暖度合共 0：不合適"}},
      {R("G12", "0", "1", "1:1:T|2:4:F|4:2:F"), {"穿校服的女孩配上皮鞋：正確", "穿運動服的女孩配上拖鞋：錯誤", "穿睡衣的女孩配上波鞋：錯誤"}},
      {R("G14", "0", "3", "1:1:T|0:2:T|0:3:F|1:4:F"), {"小美排去女廁：正確", "小明排去男廁：正確", "小欣排去男廁：錯誤", "小強排去女廁：錯誤"}},
      // The get-off game writes the stop first, the journey the destination.
      {R("G16", "0", "1", "3:1:F|4:4:T"), {"目的地學校，在街市落車：錯誤", "目的地公園，在公園落車：正確"}},
      {R("G16", "0", "1", "1:3:F|4:4:T"), {"目的地學校，在街市落車：錯誤", "目的地公園，在公園落車：正確"}},
      {R("G13", "0", "4", " --"), {"這個遊戲不記錄每題答案。"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Joined(GameCatalogue::Explain(c.record)), Joined(c.lines)) << c.record.Line();
    // A wrong answer is no doubt: pieces marked F that agree with the content must leave this list
    // empty.
    EXPECT_EQ(GameCatalogue::Doubts(c.record, true), std::vector<std::string>{}) << c.record.Line();
  }
}

TEST(GameCatalogueTest, LevelsByNameAndTheMostStarsOfEachGame) {
  struct Case {
    const char* game;
    const char* level;
    // A level the game lacks has no name, so its raw text comes back: G16 level "2" is expected as
    // "2".
    const char* name;
    // -1 stands for no known maximum, both for an unknown game and for a known game without that
    // level.
    int most;
  } cases[] = {
      {"G01", "0", "容易", 7}, {"G01", "1", "困難", 7}, {"G05", "1", "困難", 8},
      {"G10", "0", "困難", 4},  // the searches write the level played, 0 the hard one
      {"G10", "1", "容易", 4}, {"G11", "0", "容易", 3}, {"G12", "0", "容易", 3}, {"G12", "1", "困難", 4},
      {"G13", "1", "困難", 4}, {"G14", "0", "容易", 4}, {"G14", "1", "困難", 6}, {"G16", "0", "容易", 2},
      {"G16", "1", "困難", 3}, {"G16", "2", "2", -1}, {"G99", "0", "0", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameCatalogue::Level(c.game, c.level), c.name) << c.game << " level " << c.level;
    EXPECT_EQ(GameCatalogue::MostStars(c.game, c.level), c.most) << c.game << " level " << c.level;
  }
}

TEST(GameCatalogueTest, ARecordTheContentCannotExplainIsDoubtful) {
  struct Case {
    Record record;
    // One doubt the record must raise. For G12 level 0 the most is 3 stars, so a score of 5 is out
    // of range although its three answers are all marked T.
    const char* doubt;
  } cases[] = {
      {R("G99", "0", "1", "0:1:T"), "未知的遊戲編號"},
      {R("G16", "2", "1", "1:1:T|4:4:T"), "這個遊戲沒有這個程度"},
      {R("G12", "0", "5", "1:1:T|2:2:T|4:4:T"), "星數超出這個遊戲可得的範圍"},
      {R("G01", "0", "1", "0:0:T|1:9:F|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T"), "答案記錄與遊戲內容不符"},  // no step 10
      {R("G01", "0", "1", "0:0:T"), "答案記錄與遊戲內容不符"},                                        // 1 of 7 slots
      {R("G01", "0", "1", "0:0:T|1:2:T|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"), "答案記錄與遊戲內容不符"},  // marked wrongly
      {R("G10", "1", "1", "0:1:T|1:77:F|2:3:T|3:4:T"), "答案記錄與遊戲內容不符"},
      {R("G12", "0", "1", "1:1:T|2:4:F|9:2:F"), "答案記錄與遊戲內容不符"},
      {R("G14", "0", "1", "1:1:T|0:2:T|0:3:F|5:4:F"), "答案記錄與遊戲內容不符"},  // a sign pair level 0 lacks
      {R("G16", "0", "1", "3:2:F|4:4:T"), "答案記錄與遊戲內容不符"},            // neither is stage 1's destination
      {R("G11", "0", "1", "0:1:T|1:2:T|7:0:F"), "答案記錄與遊戲內容不符"},
  };
  for (const auto& c : cases) {
    const auto doubts = GameCatalogue::Doubts(c.record, true);
    // Looks for the expected doubt anywhere in the list, so a record may raise others as well; the
    // message prints what did come.
    EXPECT_NE(std::find(doubts.begin(), doubts.end(), c.doubt), doubts.end())
        << c.record.Line() << " should be doubtful: " << c.doubt << "; got:\n" << Joined(doubts);
  }
}

}  // namespace

// The level and answer-log records: the derived correct-answer texts, the
// exact answer-log entries, the star counts, and the content checks.
#include <gtest/gtest.h>

#include "games/selection/cc_answers.h"
#include "games/selection/cc_levels.h"
#include "games/selection/children.h"
#include "games/selection/ft_answers.h"
#include "games/selection/ft_levels.h"
#include "games/selection/tg_answers.h"
#include "games/selection/tg_levels.h"
#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace {

using General::Item;

// Gives the item an image object of its own, so that the image pointer is not null; the sprite
// itself stays blank.
std::shared_ptr<Item> ItemNamed(const std::string& name) {
  auto item = std::make_shared<Item>();
  item->name = name;
  item->image = std::make_shared<ds::Sprite>();
  return item;
}
// The flag isGirlOrBoy is true for a girl, which puts the child in the ladies' queue.
std::shared_ptr<ToiletGame::Children> Child(const std::string& name, bool girl) {
  auto c = std::make_shared<ToiletGame::Children>();
  c->name = name;
  c->image = std::make_shared<ds::Sprite>();
  c->isGirlOrBoy = girl;
  return c;
}
// Items named by the letters of `names`, answers where `marks` has "x".
template <class Level>
Level LevelOf(const std::string& names, const std::string& marks) {
  // `marks` needs a character for each one in `names`, since it is read by the same index.
  // LevelOf("ABCD", "x.x.") makes four items with A and C as answers.
  Level l;
  for (size_t i = 0; i < names.size(); ++i) {
    l.items.push_back(ItemNamed(std::string(1, names[i])));
    l.isAnswer.push_back(marks[i] == 'x');
  }
  return l;
}

// The two games trim different separators: "+" in the treasure search, "/" in the wardrobe. With
// the answers A and "B+" the first gives "A+B", losing the plus that belongs to the name, and the
// second keeps "A/B+". With the single answer "A/" it is the other way round: "A/" stays in the
// first and becomes "A" in the second.
TEST(SelectionRecords, CorrectAnswerTextsJoinTheAnswersAndDropTrailingSeparators) {
  struct Case {
    std::vector<std::string> names;
    std::vector<bool> answers;
    std::string ft, cc;
  } cases[] = {
      {{"A", "B", "C"}, {true, false, true}, "A+C", "A/C"},
      {{"A", "B", "C"}, {false, false, false}, "", ""},
      {{"A", "B+", "C"}, {true, true, false}, "A+B", "A/B+"},  // every trailing separator goes
      {{"A/", "B"}, {true, false}, "A/", "A"},
      {{"A", "B"}, {true}, "A", "A"},  // a short flag list marks nothing past its end
  };
  for (const Case& c : cases) {
    FindTreasure::FTLevels ft;
    ChangeClothes::CCLevels cc;
    // The flags go into the hard level. The easy one stays without items and must get an empty
    // text, which shows that the lists are worked out separately.
    ft.levels.resize(1);
    cc.easyLevels.resize(1);
    cc.hardLevels.resize(1);
    for (const auto& n : c.names) {
      ft.levels[0].items.push_back(ItemNamed(n));
      cc.hardLevels[0].items.push_back(ItemNamed(n));
    }
    ft.levels[0].isAnswer = c.answers;
    cc.hardLevels[0].isAnswer = c.answers;
    // A CheckValid() that added to the text it found would give "A+CA+C" on the second run.
    for (int run = 0; run < 2; ++run) {  // twice gives what once gives
      ft.CheckValid();
      cc.CheckValid();
      EXPECT_EQ(ft.levels[0].correctAnswerStr, c.ft) << c.names[0] << " run " << run;
      EXPECT_EQ(cc.hardLevels[0].correctAnswerStr, c.cc) << c.names[0] << " run " << run;
      EXPECT_EQ(cc.easyLevels[0].correctAnswerStr, "");
    }
  }
}

// Both queue names are written even for an empty queue, and children keep their list order within
// a queue. C, A and D with A as the one girl give "Ladies:A Gents:C+D".
TEST(SelectionRecords, ToiletQueueCheckValidNamesBothQueuesAndClearsEveryMark) {
  struct Case {
    std::vector<std::pair<std::string, bool>> children;
    std::string text;
  } cases[] = {
      {{{"A", true}, {"B", true}, {"C", false}}, "Ladies:A+B Gents:C"},
      {{{"A", true}, {"B", true}}, "Ladies:A+B Gents:"},
      {{{"C", false}}, "Ladies: Gents:C"},
      {{{"C", false}, {"A", true}, {"D", false}}, "Ladies:A Gents:C+D"},
      {{}, "Ladies: Gents:"},
  };
  for (const Case& c : cases) {
    ToiletGame::TGLevels tg;
    tg.levels.resize(1);
    for (const auto& [name, girl] : c.children) tg.levels[0].items.push_back(Child(name, girl));
    // Five marks whatever the number of children, so CheckValid() has to fit the list's length as
    // well as its values.
    tg.levels[0].isCorrect = {true, true, true, true, true};  // authored values are never used
    tg.CheckValid();
    EXPECT_EQ(tg.levels[0].correctAnswerStr, c.text);
    EXPECT_EQ(tg.levels[0].isCorrect, std::vector<bool>(c.children.size(), false));
    // Sets the marks again so that the second run has something to clear; otherwise it would pass
    // without doing anything.
    tg.levels[0].isCorrect.assign(c.children.size(), true);
    tg.CheckValid();
    EXPECT_EQ(tg.levels[0].correctAnswerStr, c.text);
    EXPECT_EQ(tg.levels[0].isCorrect, std::vector<bool>(c.children.size(), false));
  }
}

TEST(SelectionRecords, PickLogEntriesAreWrittenExactly) {
  struct Case {
    int level;
    std::vector<int> picks;
    float seconds;
    int maxScore;
    std::string entry;
    int stars;
  } cases[] = {
      {1, {0, 3}, 12.5f, 100, "1,A D,A+C,12.5,50|", 1},
      {0, {}, 8.0f, 100, "0,,A+C,8,0|", 0},
      {1, {0, 2}, 0.1f, 100, "1,A C,A+C,0.1,100|", 2},
      {0, {3, 0, 1}, 123.456789f, 100, "0,D A B,A+C,123.4568,33|", 1},
      {1, {1}, 0.0f, 7, "1,B,A+C,0,0|", 0},
      {0, {2, 0, 3}, 63.234567f, 10, "0,C A D,A+C,63.23457,6|", 2},  // 20 / 3 truncated
  };
  for (const Case& c : cases) {
    auto level = LevelOf<FindTreasure::FTLevels::EachLevel>("ABCD", "x.x.");
    level.correctAnswerStr = "A+C";
    FindTreasure::FTAnswers ft;
    // Text that is there beforehand shows that neither Initiate() nor LogAnswers() replaces the
    // log.
    ft.logString = "kept|";
    ft.Initiate(2);
    ft.LogAnswers(c.level, level, c.picks, c.seconds, c.maxScore);
    EXPECT_EQ(ft.logString, "kept|" + c.entry);
    // Stars count the right picks and do not depend on maxScore: {2, 0, 3} scores 6 of 10 and
    // still gets 2 stars.
    EXPECT_EQ(ft.starNum[static_cast<size_t>(c.level)], c.stars) << c.entry;

    auto wardrobe = LevelOf<ChangeClothes::CCLevels::EachLevel>("ABCD", "x.x.");
    wardrobe.correctAnswerStr = "A+C";
    ChangeClothes::CCAnswers cc;
    cc.Initiate(2);
    cc.LogAnswers(c.level, wardrobe, c.picks, c.seconds, c.maxScore);
    EXPECT_EQ(cc.logString, c.entry);
    EXPECT_EQ(cc.starNum[static_cast<size_t>(c.level)], c.stars);
  }
}

TEST(SelectionRecords, LoggingALevelAgainAppendsAndOverwritesItsStars) {
  auto level = LevelOf<FindTreasure::FTLevels::EachLevel>("ABCD", "x.x.");
  level.correctAnswerStr = "A+C";
  FindTreasure::FTAnswers log;
  log.Initiate(2);
  log.LogAnswers(1, level, {0, 2}, 3, 100);
  log.LogAnswers(1, level, {1, 3}, 4, 100);
  EXPECT_EQ(log.logString, "1,A C,A+C,3,100|1,B D,A+C,4,0|");
  // The first round earned two stars and the second none. The zero shows that the later round
  // replaces the earlier one; stars are neither added up nor kept at their best.
  EXPECT_EQ(log.starNum, (std::vector<int>{0, 0}));
  // Initiate gives fresh zeros and keeps the text.
  log.starNum = {5, 6, 7};
  log.Initiate(3);
  EXPECT_EQ(log.starNum, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(log.logString, "1,A C,A+C,3,100|1,B D,A+C,4,0|");
  log.ClearLogString();
  EXPECT_EQ(log.logString, "");
  // A level outside the star list still logs its entry, and writes nothing out of range.
  log.LogAnswers(5, level, {0}, 1, 100);
  // Level 5 lies past the three star entries. The text is still written, and the star list neither
  // grows nor changes.
  EXPECT_EQ(log.logString, "5,A,A+C,1,100|");
  EXPECT_EQ(log.starNum, (std::vector<int>{0, 0, 0}));
}

TEST(SelectionRecords, QueueLogEntriesAreWrittenExactly) {
  ToiletGame::TGLevels tg;
  tg.levels.resize(1);
  auto& l = tg.levels[0];
  l.items = {Child("A", true), Child("B", false), Child("C", true)};
  // Has to run before the next line, because it writes correctAnswerStr itself and would replace
  // the text set there.
  tg.CheckValid();
  l.correctAnswerStr = "Ladies:A Gents:B+C";  // the example's text, as given
  struct Case {
    // Indices into the level's children, in queue order, so gents {2, 1} are written as "C+B".
    std::vector<int> gents, ladies;
    std::vector<bool> correct;
    float seconds;
    std::string entry;
    int stars;
  } cases[] = {
      {{1}, {0, 2}, {true, true, false}, 20, "0,Ladies:A+C Gents:B,Ladies:A Gents:B+C,20,66|", 2},
      {{}, {}, {false, false, false}, 5, "0,Ladies: Gents:,Ladies:A Gents:B+C,5,0|", 0},
      {{2, 1}, {}, {false, true, false}, 1.5f, "0,Ladies: Gents:C+B,Ladies:A Gents:B+C,1.5,50|", 1},
      {{}, {0}, {true, false, false}, 2, "0,Ladies:A Gents:,Ladies:A Gents:B+C,2,100|", 1},
  };
  for (const Case& c : cases) {
    ToiletGame::TGAnswers log;
    log.Initiate(2);
    // Marks belong to children, not to places in a queue. For gents {2, 1} they are read at 2 and
    // 1, one false and one true, so one of two is right and the score is 50. The divisor is the
    // number of children queued: a single right one gives 100 although two are still unplaced.
    l.isCorrect = c.correct;
    ds::Debug::ClearLines();
    // The gents' queue is passed first, while the entry names the ladies first. Both are plain int
    // vectors, so swapping them would still compile.
    log.LogAnswers(0, l, c.gents, c.ladies, c.seconds, 100);
    EXPECT_EQ(log.logString, c.entry);
    EXPECT_EQ(log.starNum[0], c.stars) << c.entry;
    // The debug log gets the text as it stood after the ladies' queue.
    const std::string head = c.entry.substr(0, c.entry.find(" Gents:"));
    EXPECT_EQ(ds::Debug::Lines().back(), head);
  }
}

TEST(SelectionRecords, ContentChecksNameTheField) {
  FindTreasure::FTLevels ft;
  ft.levels = {LevelOf<FindTreasure::FTLevels::EachLevel>("ABCD", "xx.."),
               LevelOf<FindTreasure::FTLevels::EachLevel>("ABCD", "xx..")};
  // Two picks match the two answers, which stand first in the item list. The spoilt cases each
  // break one of these conditions or the question text, so the base must be free of problems.
  for (auto& l : ft.levels) l.anwserNumber = 2, l.questionStr = "?";
  EXPECT_TRUE(ft.Problems().empty());
  EXPECT_TRUE(ft.SearchProblems(0).empty());

  struct Case {
    std::function<void(FindTreasure::FTLevels::EachLevel&)> spoil;
    std::string message;
  } cases[] = {
      {[](auto& l) { l.anwserNumber = 0; }, "levels[1].anwserNumber: 0 picks cannot be made from 4 items"},
      {[](auto& l) { l.anwserNumber = 5; }, "levels[1].anwserNumber: 5 picks cannot be made from 4 items"},
      {[](auto& l) {
         l.isAnswer = {false, false, false, false};
       },
       "levels[1].isAnswer: the level has no answer"},
      {[](auto& l) {
         l.isAnswer = {true, false, true, false};
       },
       "levels[1].isAnswer[2]: an answer must come before"},
      {[](auto& l) {
         l.isAnswer = {true, true, true, false};
       },
       "levels[1].anwserNumber: 2 picks, but 3 items"},
      {[](auto& l) { l.questionStr.clear(); }, "levels[1].questionStr: empty"},
  };
  for (const Case& c : cases) {
    // Each case works on a fresh copy, so the faults do not add up. Only level 1 is spoilt, and
    // level 0 must stay without problems.
    FindTreasure::FTLevels spoilt = ft;
    c.spoil(spoilt.levels[1]);
    const auto problems = spoilt.SearchProblems(1);
    ASSERT_FALSE(problems.empty()) << c.message;
    // Compares the beginning of the first problem only, so the messages above may leave out their
    // endings.
    EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
    EXPECT_TRUE(spoilt.SearchProblems(0).empty());
  }
  FindTreasure::FTLevels shortFlags = ft;
  shortFlags.levels[0].isAnswer.pop_back();
  // Empties the pointer in the copy; `ft` keeps its own pointer to the item and is used again
  // below.
  shortFlags.levels[1].items[2].reset();
  EXPECT_EQ(shortFlags.Problems(), (std::vector<std::string>{"levels[0].isAnswer: 3 entries for 4 items (one per item)",
                                                             "levels[1].items[2]: no item"}));
  // Index 2 is one past the last of two levels. It has to give a message, not a read outside the
  // list.
  EXPECT_EQ(ft.SearchProblems(2), (std::vector<std::string>{"levels: no level 2 (the record has 2)"}));

  ToiletGame::TGLevels tg;
  tg.levels.resize(1);
  tg.levels[0].items = {Child("A", true)};
  tg.levels[0].questionStr = "?";
  // Two gents' signs against one for the ladies: the second has no partner at index 1.
  tg.levels[0].gentsIcon = {ItemNamed("m1"), ItemNamed("m2")};
  tg.levels[0].ladiesIcon = {ItemNamed("f1")};
  EXPECT_EQ(tg.Problems(),
            (std::vector<std::string>{"levels[0].ladiesIcon: 1 signs for 2 gents' signs (they pair by index)"}));
  // The counts still differ, now 0 against 1, but only the missing gents' sign is reported, not
  // the unequal numbers as well.
  tg.levels[0].gentsIcon.clear();
  EXPECT_EQ(tg.Problems(), (std::vector<std::string>{"levels[0].gentsIcon: no sign for the gents' toilet"}));

  ChangeClothes::CCLevels cc;
  cc.easyLevels = {LevelOf<ChangeClothes::CCLevels::EachLevel>("AB", "x.")};
  cc.hardLevels = {LevelOf<ChangeClothes::CCLevels::EachLevel>("AB", "x.")};
  cc.easyLevels[0].weather = ItemNamed("熱");
  cc.hardLevels[0].weather = nullptr;
  cc.hardLevels[0].isAnswer = {true};
  // The easy level is in order and adds nothing. The hard level's two faults are both listed, so
  // the check does not stop at the first, and the list name tells the two difficulties apart.
  EXPECT_EQ(cc.Problems(), (std::vector<std::string>{"hardLevels[0].isAnswer: 1 entries for 2 items (one per item)",
                                                     "hardLevels[0].weather: no weather item"}));
}

}  // namespace

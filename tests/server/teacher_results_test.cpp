// What the teacher's pages count from a child's records: the routines as
// the menu offers them, the mistakes in words, the weeks and the period.
#include <gtest/gtest.h>

#include "server/game_catalogue.h"
#include "server/html.h"
#include "server/mistake_tally.h"
#include "server/results.h"
#include "server/routine_chart.h"
#include "shell/menu_controller.h"

namespace {

using namespace dsserver;

// Checks the server's catalogue against the tables the menu itself uses, so that a change to one
// without the other shows up here. Both directions are tested, from a routine to its games and
// from a game back to its routine, and an unknown game belongs to routine 0.
TEST(TeacherResultsTest, TheRoutinesAreTheMenusWithTheGamesItsScenesRecord) {
  for (int i = 1; i <= GameCatalogue::kRoutines; ++i) {
    EXPECT_EQ(GameCatalogue::RoutineTitle(i), MenuController::gameTitleName[static_cast<size_t>(i - 1)]);
    // Routines count from 1 and the table from 0: routine i has its main game at i - 1 and a
    // second one nine places on, at i + 8. For routine 1 those are entries 0 and 9. A "/" there
    // means that the routine has no second game.
    std::vector<std::string> games = {kGameRealid[static_cast<size_t>(i - 1)]};
    if (kGameRealid[static_cast<size_t>(i + 8)] != "/") games.push_back(kGameRealid[static_cast<size_t>(i + 8)]);
    EXPECT_EQ(GameCatalogue::RoutineGames(i), games) << "routine " << i;
    for (const auto& g : games) EXPECT_EQ(GameCatalogue::RoutineOf(g), i) << g;
  }
  EXPECT_EQ(GameCatalogue::RoutineOf("G99"), 0);
}

// Each answer marked F gives one phrase, in the order of the data, and those marked T give none.
// G01 with "1:2:F|2:1:F" therefore names two steps. Data without answers, as in the G13 case,
// gives an empty list, and so does an unknown game even when its answer is marked wrong.
TEST(TeacherResultsTest, EachWrongAnswerIsNamedAsTheChildSawIt) {
  struct Case {
    Record record;
    std::vector<std::string> mistakes;
  } cases[] = {
      {{"G01", "S1", "1", "5", "9", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"},
       {"「刷上面嘅牙齒」放錯次序", "「刷下面嘅牙齒」放錯次序"}},
      {{"G01", "S1", "1", "7", "9", "0:0:T|1:1:T|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T"}, {}},
      {{"G10", "S1", "1", "2", "9", "0:1:T|1:5:F|2:3:T|3:6:F"}, {"誤揀了足球", "誤揀了香蕉"}},
      {{"G11", "S1", "0", "2", "9", "0:1:T|1:2:T|2:0:F"}, {"天氣凍時穿得不合適"}},
      {{"G12", "S1", "0", "1", "9", "1:1:T|2:4:F|4:2:F"}, {"給穿運動服的女孩配錯鞋子", "給穿睡衣的女孩配錯鞋子"}},
      {{"G14", "S1", "0", "3", "9", "1:1:T|0:2:T|0:3:F|1:4:F"}, {"小欣排錯廁所", "小強排錯廁所"}},
      {{"G16", "S1", "0", "1", "9", "3:1:F|4:4:T"}, {"去學校時落錯車"}},
      {{"G13", "S1", "0", "2", "9", " --"}, {}},
      {{"G99", "S1", "0", "0", "9", "0:1:F"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GameCatalogue::Mistakes(c.record), c.mistakes) << c.record.Line();
}

// A record received at local `day` and `hour`.
StoredRecord At(const std::string& day, int hour, const Record& r) {
  // The hour is counted from the start of the local day, and the sum is then written out in UTC,
  // so the date in the text can differ from `day`.
  const long long t = Results::DayStart(day) + hour * 3600;
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return {r, buf};
}

// Three weeks of one child's brushing routine (2027-01-04 is a Monday).
std::vector<StoredRecord> ThreeWeeks() {
  // The times sit at the edges of weeks, late on a Sunday and at midnight on a Monday, and the
  // list is not in order of time.
  return {
      At("2027-01-04", 9, {"G01", "S1", "0", "3", "40", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:6:F|6:5:F"}),
      At("2027-01-10", 23, {"G01", "S1", "0", "5", "35.5", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"}),
      At("2027-01-06", 10, {"G10", "S1", "1", "2", "12.5", "0:1:T|1:5:F|2:3:T|3:6:F"}),
      At("2027-01-06", 11, {"G10", "S1", "9", "2", "12.5", "0:1:T"}),  // doubtful: no such level
      // The week of the 11th: not played. The week of the 18th:
      At("2027-01-18", 0, {"G01", "S1", "1", "7", "20", "0:0:T|1:1:T|2:2:T|3:3:T|4:4:T|5:5:T|6:6:T"}),
      At("2027-01-19", 8, {"G01", "S1", "1", "6", "18.5", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"}),
  };
}

TEST(TeacherResultsTest, WeeksRunFromMondayWithTheBestStarsThePlaysAndTheFastestTime) {
  const auto records = ThreeWeeks();
  const auto plays = Results::Plays(records);
  ASSERT_EQ(plays.size(), 5u) << "the doubtful record is not counted";
  const auto weeks = RoutineChart::ByWeek(plays);
  const long long w1 = Results::DayStart("2027-01-04"), w3 = Results::DayStart("2027-01-18");
  EXPECT_EQ(Results::WeekStart(Results::DayStart("2027-01-10") + 23 * 3600), w1) << "Sunday night is still that week";
  EXPECT_EQ(Results::NextWeek(Results::NextWeek(w1)), w3);
  ASSERT_EQ(weeks.at("G01").size(), 2u);
  // Two G01 plays fall in this week, with 3 stars in 40 s and 5 stars in 35.5 s.
  const auto& first = weeks.at("G01").at(w1);
  EXPECT_EQ(first.plays, 2);
  EXPECT_EQ(first.bestStars, 5);
  EXPECT_EQ(first.bestMost, 7);
  EXPECT_DOUBLE_EQ(first.fastest.at(""), 35.5);
  const auto& third = weeks.at("G01").at(w3);
  EXPECT_EQ(third.plays, 2);
  EXPECT_EQ(third.bestStars, 7);
  // The 7 stars took 20 s and the 6 stars 18.5 s, so the two figures come from different plays.
  EXPECT_DOUBLE_EQ(third.fastest.at(""), 18.5) << "the fastest play need not be the best";
  EXPECT_EQ(weeks.at("G10").at(w1).plays, 1);

  // The chart: a mark per week played, a line only across weeks in a row.
  const std::string svg = RoutineChart::Svg(1, weeks, w1, w3);
  EXPECT_NE(svg.find("<title>我要刷牙："), std::string::npos);
  EXPECT_NE(svg.find("01-11"), std::string::npos) << "the week without play keeps its place";
  EXPECT_NE(svg.find(">2次 35.5秒<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">7/7<"), std::string::npos);
  EXPECT_NE(svg.find(">1次 12.5秒<"), std::string::npos);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos) << "weeks 1 and 3 are not joined over the gap";
  EXPECT_EQ(RoutineChart::Svg(2, weeks, w1, w3), "") << "a routine not played draws nothing";
  EXPECT_EQ(RoutineChart::Svg(1, weeks, Results::NextWeek(w3), Results::NextWeek(w3)), "") << "nor outside its weeks";
}

// The swapped steps 1 and 2 occur in three plays of S1 and in the one added for S2, so each is
// counted four times. G01 was played five times in all, four by S1 and one by S2. The other
// mistakes come from single plays and sort behind.
TEST(TeacherResultsTest, TheMistakesThatComeBackComeFirstWithWhoMadeThem) {
  auto records = ThreeWeeks();
  records.push_back(At("2027-01-05", 9, {"G01", "S2", "0", "5", "30", "0:0:T|1:2:F|2:1:F|3:3:T|4:4:T|5:5:T|6:6:T"}));
  const auto counted = MistakeTally::Count(Results::Plays(records));
  ASSERT_GE(counted.size(), 4u);
  EXPECT_EQ(counted[0].what, "「刷上面嘅牙齒」放錯次序");
  EXPECT_EQ(counted[0].times, 4);
  EXPECT_EQ(counted[0].plays, 5) << "out of every play of the game";
  EXPECT_EQ(counted[0].byStudent, (std::map<std::string, int>{{"S1", 3}, {"S2", 1}}));
  EXPECT_EQ(counted[1].what, "「刷下面嘅牙齒」放錯次序");
  EXPECT_EQ(counted[1].times, 4);
  // The second argument limits how many mistakes are returned.
  EXPECT_EQ(MistakeTally::Count(Results::Plays(records), 1).size(), 1u);
}

// Four weeks are 28 days with the last one included: up to 2027-01-20 they begin on 2026-12-24,
// and up to 2027-01-10 on 2026-12-14. A missing or unreadable end becomes today, and a date that
// does not exist, such as 30 February, counts as unreadable.
TEST(TeacherResultsTest, APeriodIsWholeLocalDaysAndFallsBackToTheLastFourWeeks) {
  const long long now = Results::DayStart("2027-01-20") + 15 * 3600;
  struct Case {
    const char *from, *to, *fromDay, *toDay;
  } cases[] = {
      {"2027-01-04", "2027-01-10", "2027-01-04", "2027-01-10"},
      {"", "", "2026-12-24", "2027-01-20"},
      {"2027-01-10", "2027-01-04", "2027-01-04", "2027-01-10"},  // turned round
      {"2027-02-30", "nonsense", "2026-12-24", "2027-01-20"},
      {"2027-01-04'", "2027-01-10", "2026-12-14", "2027-01-10"},  // four weeks up to the day given
      {"2027-01-04", "2027-01-10<", "2027-01-04", "2027-01-20"},
  };
  for (const auto& c : cases) {
    const Period p = Period::Of(c.from, c.to, now);
    EXPECT_EQ(p.fromDay, c.fromDay) << c.from << " " << c.to;
    EXPECT_EQ(p.toDay, c.toDay) << c.from << " " << c.to;
  }
  // The bounds to the second: 23:59:59 on the last day is in, while the next midnight and the
  // second before the first day are out.
  const Period week = Period::Of("2027-01-04", "2027-01-10", now);
  EXPECT_TRUE(week.Holds(Results::DayStart("2027-01-10") + 23 * 3600 + 3599)) << "the last day is held to its end";
  EXPECT_FALSE(week.Holds(Results::DayStart("2027-01-11")));
  EXPECT_FALSE(week.Holds(Results::DayStart("2027-01-04") - 1));
}

}  // namespace

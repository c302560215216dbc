/*
 * Picks out the stored records that can count as plays and does the calendar sums for them in the
 * process's local time zone. Plays sieves and converts the records, dating each through When. The
 * day and week functions work through Local and Midnight, and Period::Of joins them into a
 * half-open range. Sums in seconds aim at noon, so a clock change of an hour cannot land on the
 * wrong day.
 */
#include "server/results.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "server/game_catalogue.h"
#include "server/html.h"

namespace dsserver {
namespace {

// The whole text must be a number: "12" passes, while "", "12a" and "+5" fail.
bool ToInt(const std::string& s, int* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::tm Local(long long epoch) {
  const std::time_t t = static_cast<std::time_t>(epoch);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

long long Midnight(std::tm tm) {
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // With -1, mktime works out summer time itself. It also carries a day out of range into the
  // month before or after, which WeekStart and NextWeek need.
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

}  // namespace

long long Results::When(const StoredRecord& r) {
  const long long ended = r.play.endedAt.empty() ? -1 : html::EpochSeconds(r.play.endedAt);
  return ended >= 0 ? ended : html::EpochSeconds(r.receivedAt);
}

std::string Results::WhenText(const StoredRecord& r) {
  if (!r.play.endedAt.empty() && html::EpochSeconds(r.play.endedAt) >= 0) return html::LocalTime(r.play.endedAt);
  return html::LocalTime(r.receivedAt) + "（收到時間）";
}

std::string Results::ModeName(const std::string& mode) {
  return mode == "tap" ? "輕按搬動" : mode == "drag" ? "拖放" : mode == "switch1" ? "一個掣" : mode == "switch2" ? "兩個掣" : "";
}

std::string Results::ShortModeName(const std::string& mode) {
  return mode == "tap" ? "輕按" : mode == "drag" ? "拖放" : mode == "switch1" ? "單掣" : mode == "switch2" ? "雙掣" : "";
}

std::vector<Play> Results::Plays(const std::vector<StoredRecord>& records, bool known) {
  std::vector<Play> plays;
  for (const auto& s : records) {
    const Record& r = s.record;
    if (!GameCatalogue::Doubts(r, known).empty()) continue;
    Play p;
    p.gameId = r.gameId;
    p.level = r.level;
    p.studentId = r.studentId;
    p.mode = s.play.mode;
    p.most = GameCatalogue::MostStars(r.gameId, r.level);
    p.when = When(s);
    // Points into the caller's vector, which must outlive the plays unchanged.
    p.record = &s;
    if (!ToInt(r.score, &p.stars) || p.when < 0) continue;
    p.seconds = std::strtod(r.time.c_str(), nullptr);
    plays.push_back(p);
  }
  return plays;
}

std::string Results::Day(long long epoch) {
  const std::tm tm = Local(epoch);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

long long Results::WeekStart(long long epoch) {
  std::tm tm = Local(epoch);
  // tm_wday counts from Sunday as 0: Wednesday, 3, goes back 2 days and Sunday, 0, goes back 6.
  tm.tm_mday -= (tm.tm_wday + 6) % 7;
  return Midnight(tm);
}

long long Results::NextWeek(long long weekStart) {
  std::tm tm = Local(weekStart + 12 * 3600);
  tm.tm_mday += 7;
  return Midnight(tm);
}

long long Results::DayStart(const std::string& day) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    return -1;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = 12;
  const long long noon = Midnight(tm) + 12 * 3600;
  if (Day(noon) != day) return -1;  // 2027-02-30 and the like
  return Midnight(Local(noon));
}

Period Period::Of(const std::string& from, const std::string& to, long long now) {
  long long a = Results::DayStart(from), b = Results::DayStart(to);
  if (b < 0) b = Results::DayStart(Results::Day(now));
  // Both ends count, which makes 28 days: up to 2027-01-28 the period starts on 2027-01-01.
  if (a < 0) a = Results::DayStart(Results::Day(b - 27 * 86400 + 12 * 3600));
  if (a > b) std::swap(a, b);
  Period p;
  p.fromDay = Results::Day(a + 12 * 3600);
  p.toDay = Results::Day(b + 12 * 3600);
  p.from = a;
  // 36 hours past midnight is about noon of the next day, so the end is the next local midnight
  // even after a day of 23 or 25 hours.
  p.to = Results::DayStart(Results::Day(b + 36 * 3600));
  return p;
}

}  // namespace dsserver

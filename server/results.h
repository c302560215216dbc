#pragma once
// A child's sound records as plays, and the calendar the teacher's pages
// count them in: local days, weeks from Monday, a chosen period.
#include <string>
#include <vector>

#include "server/database.h"

namespace dsserver {

// One record the content explains (never a doubtful one).
struct Play {
  std::string gameId, level, studentId, mode;
  int stars = 0, most = 0;
  double seconds = 0;
  long long when = 0;  // seconds since the epoch
  const StoredRecord* record = nullptr;
  double Share() const { return most > 0 ? static_cast<double>(stars) / most : 0; }
};

class Results {
 public:
  // The sound ones of `records` (oldest first), in the same order.
  // `known`: whether the student has an account.
  static std::vector<Play> Plays(const std::vector<StoredRecord>& records, bool known = true);
  // When a record counts as played: when the game ended, where the app
  // said so, else when it arrived.
  static long long When(const StoredRecord& r);
  // That time as the pages show it, "2027-01-04 17:30", marked
  // "（收到時間）" when it is the arrival.
  static std::string WhenText(const StoredRecord& r);
  // How it was played, as the access settings name it; empty when unknown.
  static std::string ModeName(const std::string& mode);
  static std::string ShortModeName(const std::string& mode);
  // The local day "2027-01-04" of a time, and its local Monday's 00:00.
  static std::string Day(long long epoch);
  static long long WeekStart(long long epoch);
  // The Monday a week later (local clocks may move by an hour between).
  static long long NextWeek(long long weekStart);
  // Local midnight of a "YYYY-MM-DD", or -1.
  static long long DayStart(const std::string& day);
};

// The days a page covers, both included.
struct Period {
  std::string fromDay, toDay;
  long long from = 0, to = 0;  // [from, to)
  // From the query's "from" and "to"; a missing or bad one is the
  // default: the four weeks up to today. A period turned round is swapped.
  static Period Of(const std::string& from, const std::string& to, long long now);
  bool Holds(long long t) const { return t >= from && t < to; }
  std::string Query() const { return "from=" + fromDay + "&to=" + toDay; }
};

}  // namespace dsserver

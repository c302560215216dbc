/*
 * Sums plays up by game and local week, then draws one routine's weeks as an SVG string. ByWeek
 * keys each week by the value of Results::WeekStart, and Svg looks weeks up by exactly that key,
 * so `first` must be such a value too. Svg lays out the axis first, then for each game builds the
 * line, the marks and the text row in separate strings and joins them at the end.
 */
#include "server/routine_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "server/game_catalogue.h"
#include "server/html.h"

namespace dsserver {
namespace {

constexpr int kLeft = 44, kTop = 26, kPlotHeight = 110, kRowHeight = 17, kMinColumn = 58, kWidth = 460;
// The step activity and the routine's game: told apart by colour and mark.
const char* const kColours[] = {"#1b6ca8", "#c2410c"};

// to_chars ignores the locale, so the decimal sign is the point that SVG needs; 12.34 gives
// "12.3".
std::string Num(double v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, p);
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, s < 100 ? "%.1f" : "%.0f", s);
  return buf;
}

}  // namespace

RoutineChart::Weeks RoutineChart::ByWeek(const std::vector<Play>& plays) {
  Weeks weeks;
  for (const auto& p : plays) {
    Week& w = weeks[p.gameId][Results::WeekStart(p.when)];
    ++w.plays;
    // The -1 lets a first play with no stars still count as the best. Shares are compared, not
    // stars, so 3 of 3 beats 4 of 5; on a tie the earlier play in the list stays.
    if (w.bestStars < 0 || p.Share() > w.BestShare()) {
      w.bestStars = p.stars;
      w.bestMost = p.most;
    }
    // Only the first play of a mode in the week is inserted; later ones can only lower its time.
    auto [it, added] = w.fastest.try_emplace(p.mode, p.seconds);
    if (!added && p.seconds < it->second) it->second = p.seconds;
  }
  return weeks;
}

std::string RoutineChart::Svg(int routine, const Weeks& weeks, long long first, long long last) {
  std::vector<long long> starts;
  for (long long w = first; w <= last && starts.size() < 60; w = Results::NextWeek(w)) starts.push_back(w);
  const auto games = GameCatalogue::RoutineGames(routine);
  bool any = false;
  for (const auto& g : games) {
    auto it = weeks.find(g);
    if (it == weeks.end()) continue;
    for (long long w : starts) any = any || it->second.count(w);
  }
  // Also keeps the division by the number of weeks below from dividing by zero.
  if (!any || starts.empty()) return "";

  // Four weeks share the 408 free units, 102 each. Ten would get 40, so the minimum of 58 applies
  // and the chart grows to 632 wide.
  const int column = std::max(kMinColumn, (kWidth - kLeft - 8) / static_cast<int>(starts.size()));
  const int width = kLeft + 8 + column * static_cast<int>(starts.size());
  const int rowsTop = kTop + kPlotHeight + 22;
  const int height = rowsTop + kRowHeight * static_cast<int>(games.size()) + 6;
  auto x = [&](size_t i) { return kLeft + column * (static_cast<double>(i) + 0.5); };
  // SVG counts y downwards: a full share lies at 26, a half at 81 and none at 136.
  auto y = [&](double share) { return kTop + kPlotHeight * (1 - share); };

  const std::string title = GameCatalogue::RoutineTitle(routine);
  std::string svg = "<svg class=\"routine\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) +
                    " " + std::to_string(height) + "\" width=\"" + std::to_string(width) + "\" role=\"img\"><title>" +
                    html::Escape(title) + "：每星期最好的星數、次數和最快時間</title><g class=\"axis\">";
  for (int q = 0; q <= 4; ++q) {
    const double share = q / 4.0;
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(width - 8) + "\" y1=\"" + Num(y(share)) +
           "\" y2=\"" + Num(y(share)) + "\"/>";
    if (q % 2 == 0)
      svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Num(y(share) + 4) + "\" text-anchor=\"end\">" +
             std::to_string(q * 25) + "%</text>";
  }
  for (size_t i = 0; i < starts.size(); ++i)
    svg += "<text x=\"" + Num(x(i)) + "\" y=\"" + std::to_string(kTop + kPlotHeight + 15) + "\" text-anchor=\"middle\">" +
           html::Escape(Results::Day(starts[i] + 12 * 3600).substr(5)) + "</text>";
  svg += "</g>";

  for (size_t gi = 0; gi < games.size(); ++gi) {
    // The index must stay within the two entries of kColours.
    const std::string colour = kColours[gi];
    const int rowY = rowsTop + kRowHeight * static_cast<int>(gi) + 12;
    svg += "<g class=\"series\" fill=\"" + colour + "\" stroke=\"" + colour + "\"><title>" +
           html::Escape(GameCatalogue::Name(games[gi])) + "</title>";
    auto it = weeks.find(games[gi]);
    std::map<std::string, int> modes;
    // Counts the weeks in which each mode occurs, not the plays: five taps in one week weigh as
    // one.
    for (size_t i = 0; it != weeks.end() && i < starts.size(); ++i)
      if (auto w = it->second.find(starts[i]); w != it->second.end())
        for (const auto& [mode, t] : w->second.fastest) ++modes[mode];
    std::string mode;
    int most = 0;
    // On a tie the first mode in alphabetical order wins, as the map is sorted and only a higher
    // count replaces it.
    for (const auto& [m, n] : modes)
      if (n > most) std::tie(mode, most) = std::tie(m, n);
    std::string line, marks, row;
    if (!Results::ShortModeName(mode).empty())
      row += "<text stroke=\"none\" x=\"4\" y=\"" + std::to_string(rowY) + "\">" + Results::ShortModeName(mode) + "</text>";
    for (size_t i = 0; it != weeks.end() && i < starts.size(); ++i) {
      auto w = it->second.find(starts[i]);
      if (w == it->second.end()) {
        if (!line.empty()) line += "|";  // a week without play breaks the line
        continue;
      }
      const double cx = x(i), cy = y(w->second.BestShare());
      line += (line.empty() || line.back() == '|' ? "" : " ") + Num(cx) + "," + Num(cy);
      marks += gi == 0 ? "<circle r=\"4.5\" cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\"/>"
                       : "<rect width=\"8\" height=\"8\" x=\"" + Num(cx - 4) + "\" y=\"" + Num(cy - 4) + "\"/>";
      // One game's values stand above its marks and the other's below, so equal shares in a week
      // stay readable.
      marks += "<text class=\"value\" stroke=\"none\" x=\"" + Num(cx) + "\" y=\"" + Num(cy + (gi == 0 ? -8 : 16)) +
               "\" text-anchor=\"middle\">" + std::to_string(w->second.bestStars) + "/" +
               std::to_string(w->second.bestMost) + "</text>";
      // The week may have been played only in other modes; it then shows its count and a dash for
      // the time.
      const auto t = w->second.fastest.find(mode);
      row += "<text stroke=\"none\" x=\"" + Num(cx) + "\" y=\"" + std::to_string(rowY) + "\" text-anchor=\"middle\">" +
             std::to_string(w->second.plays) + "次 " + (t != w->second.fastest.end() ? Seconds(t->second) + "秒" : "—") +
             "</text>";
    }
    // Polylines for the runs of weeks in a row.
    size_t at = 0;
    // With "95.0,26.0 197.0,81.0|401.0,26.0" the first run becomes a polyline. The second has no
    // space, so it is a single point and keeps just its mark. Empty runs between two bars are
    // passed over the same way.
    while (at < line.size()) {
      size_t bar = line.find('|', at);
      if (bar == std::string::npos) bar = line.size();
      const std::string run = line.substr(at, bar - at);
      if (run.find(' ') != std::string::npos)
        svg += "<polyline fill=\"none\" stroke-width=\"2.5\" points=\"" + run + "\"/>";
      at = bar + 1;
    }
    // SVG paints in document order, so marks added after the lines lie on top of them.
    svg += marks + row + "</g>";
  }
  return svg + "</svg>";
}

}  // namespace dsserver

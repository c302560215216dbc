/*
 * Turns stored records into one SVG string in two passes. The first pass drops records that cannot
 * be drawn, groups the rest by game and finds how many points there are and the highest star
 * count. The second draws the axes, then one coloured series with a legend entry for each game.
 * Both passes meet in the x and y lambdas, which read those totals by reference, so the totals
 * must be complete before a coordinate is computed.
 */
#include "server/stars_chart.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "server/game_catalogue.h"
#include "server/html.h"

namespace dsserver {
namespace {

constexpr int kWidth = 840, kPlotLeft = 48, kPlotTop = 16, kPlotWidth = 520, kPlotHeight = 220;
const char* const kColours[] = {"#1b6ca8", "#d1495b", "#2a9d8f", "#e9a03b", "#7b4fa0", "#5c6b73", "#8a5a2b", "#00798c"};

// One decimal with a point whatever the locale, because a decimal comma would break the coordinate
// lists; 308.04 becomes "308.0".
std::string Num(double v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, p);
}

}  // namespace

std::string StarsChart::Svg(const std::vector<StoredRecord>& records) {
  // Along the x axis the records in the order they came, evenly spaced:
  // a class plays many games in one lesson, which a time axis would pile up.
  struct Point {
    size_t t;
    int stars;
  };
  std::map<std::string, std::vector<Point>> byGame;
  // Starts at 1 so that y() never divides by zero when the scores drawn are all 0.
  int maxStars = 1;
  size_t count = 0;
  for (const auto& r : records) {
    if (!GameCatalogue::Doubts(r.record, true).empty()) continue;  // listed as doubtful instead
    int stars = 0;
    const auto& s = r.record.score;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), stars);
    // The whole field must be a number from 0 to 100: "3a", an empty score and "101" are left out
    // of the chart.
    if (ec != std::errc() || p != s.data() + s.size() || stars < 0 || stars > 100) continue;
    // count goes up only for records that are drawn, so skipped ones leave no gap on the x axis.
    // It is shared by the games, so two games never have a point at the same x.
    byGame[r.record.gameId].push_back({count++, stars});
    maxStars = std::max(maxStars, stars);
  }
  if (byGame.empty()) return "";
  auto x = [&](size_t t) {
    // The points keep 12 units away from both ends of the plot. With three points they fall at 60,
    // 308 and 556; a single point goes to the middle, 308, which also avoids dividing by count - 1
    // = 0.
    return kPlotLeft + 12 + (count == 1 ? (kPlotWidth - 24) / 2.0 : static_cast<double>(t) / (count - 1) * (kPlotWidth - 24));
  };
  // SVG y grows downwards: 0 stars lie at 236 and maxStars at 16.
  auto y = [&](int stars) { return kPlotTop + kPlotHeight - static_cast<double>(stars) / maxStars * kPlotHeight; };

  // The legend needs 22 units a game and can outgrow the plot: 11 games fit in the 276 units the
  // plot needs, 12 games make it 288.
  const int height = std::max(kPlotTop + kPlotHeight + 40, 24 + 22 * static_cast<int>(byGame.size()));
  std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(kWidth) +
                    " " + std::to_string(height) + "\" role=\"img\" aria-labelledby=\"chart-title\">" +
                    "<title id=\"chart-title\">每個遊戲的星數（按時間）</title>";
  // Axes, star levels and the first and last day.
  svg += "<g class=\"axis\">";
  for (int s = 0; s <= maxStars; ++s) {
    // Above ten stars only multiples of a rounded-up step get a line, so the labels don't collide:
    // a maximum of 25 gives step 3 and the levels 0, 3, ... 24.
    if (maxStars > 10 && s % ((maxStars + 9) / 10) != 0) continue;
    svg += "<line x1=\"" + std::to_string(kPlotLeft) + "\" x2=\"" + std::to_string(kPlotLeft + kPlotWidth) + "\" y1=\"" +
           Num(y(s)) + "\" y2=\"" + Num(y(s)) + "\"/>";
    svg += "<text x=\"" + std::to_string(kPlotLeft - 8) + "\" y=\"" + Num(y(s) + 4) + "\" text-anchor=\"end\">" +
           std::to_string(s) + "</text>";
  }
  // A drawn point exists by now, so records has a front and a back.
  const std::string firstDay = html::LocalTime(records.front().receivedAt).substr(0, 10);
  const std::string lastDay = html::LocalTime(records.back().receivedAt).substr(0, 10);
  const std::string below = Num(kPlotTop + kPlotHeight + 20);
  svg += "<text x=\"" + std::to_string(kPlotLeft) + "\" y=\"" + below + "\">" + html::Escape(firstDay) + "</text>";
  if (lastDay != firstDay)
    svg += "<text x=\"" + std::to_string(kPlotLeft + kPlotWidth) + "\" y=\"" + below + "\" text-anchor=\"end\">" +
           html::Escape(lastDay) + "</text>";
  svg += "<text x=\"" + Num(kPlotLeft + kPlotWidth / 2.0) + "\" y=\"" + below + "\" text-anchor=\"middle\">遊玩次序 →</text>";
  svg += "<text x=\"12\" y=\"" + Num(kPlotTop + kPlotHeight / 2.0) + "\" transform=\"rotate(-90 12 " +
         Num(kPlotTop + kPlotHeight / 2.0) + ")\" text-anchor=\"middle\">星數</text></g>";

  int i = 0;
  for (const auto& [game, points] : byGame) {
    // The colours repeat after the eighth game.
    const std::string colour = kColours[i % (sizeof kColours / sizeof *kColours)];
    std::string line;
    for (const auto& p : points) line += Num(x(p.t)) + "," + Num(y(p.stars)) + " ";
    svg += "<g class=\"series\" stroke=\"" + colour + "\" fill=\"" + colour + "\">";
    svg += "<title>" + html::Escape(GameCatalogue::Name(game)) + "</title>";
    // A line needs two points; a game played once shows just its circle.
    if (points.size() > 1) svg += "<polyline fill=\"none\" stroke-width=\"2.5\" points=\"" + line + "\"/>";
    for (const auto& p : points) svg += "<circle r=\"4\" cx=\"" + Num(x(p.t)) + "\" cy=\"" + Num(y(p.stars)) + "\"/>";
    const int ly = 24 + 22 * i;
    svg += "<rect x=\"" + std::to_string(kPlotLeft + kPlotWidth + 20) + "\" y=\"" + std::to_string(ly - 10) +
           "\" width=\"14\" height=\"14\"/><text stroke=\"none\" fill=\"#222\" x=\"" +
           std::to_string(kPlotLeft + kPlotWidth + 40) + "\" y=\"" + std::to_string(ly + 2) + "\">" +
           html::Escape(GameCatalogue::Name(game)) + "</text></g>";
    ++i;
  }
  return svg + "</svg>";
}

}  // namespace dsserver

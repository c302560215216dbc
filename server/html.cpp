/*
 * Turns stored text and times into forms a page can carry, each function working only from its
 * arguments. Shown cleans and shortens but leaves markup characters alone, so its result still
 * needs Escape before it goes into a page.
 */
#include "server/html.h"

#include <cstdio>
#include <ctime>

#include "server/text_rules.h"

namespace dsserver::html {

std::string Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Shown(std::string_view s, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The lead byte gives the expected length, so 0xE2 asks for three bytes. If fewer remain, the
    // byte is tried alone and fails as UTF-8. An invalid byte costs one "?" and one step, so
    // reading resumes at the next byte.
    std::string_view ch = len && i + len <= s.size() ? s.substr(i, len) : s.substr(i, 1);
    const bool ok = len && TextRules::IsUtf8(ch) && !TextRules::HasControl(ch) && !TextRules::HasLineSeparator(ch);
    if (out.size() + (ok ? ch.size() : 1) > maxBytes) {
      out += "…";
      break;
    }
    out += ok ? std::string(ch) : "?";
    i += ok ? ch.size() : 1;
  }
  return out;
}

long long EpochSeconds(const std::string& utc) {
  std::tm tm{};
  int y, mo, d, h, mi, sec;
  // All six numbers must be read; what follows the seconds, such as ".123Z", is ignored.
  if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &sec) != 6) return -1;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = sec;
  return static_cast<long long>(timegm(&tm));
}

std::string LocalTime(const std::string& utc) {
  const long long t = EpochSeconds(utc);
  if (t < 0) return utc;
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm local{};
  // Converts to the time zone of the server process.
  localtime_r(&tt, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return buf;
}

std::string UrlEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // "/" is 0x2F and becomes "%2F"; a Chinese character in UTF-8 gives one such group for each
      // of its bytes.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace dsserver::html

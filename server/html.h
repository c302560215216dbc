#pragma once
// Small helpers for the server-rendered pages.
#include <string>
#include <string_view>

namespace dsserver::html {

// Text for an element or a quoted attribute value.
std::string Escape(std::string_view s);
// A UTF-8 text made safe to show: invalid bytes and control characters
// become "?", cut to at most `maxBytes` on a character boundary.
std::string Shown(std::string_view s, size_t maxBytes = 120);
// "2026-12-24T08:59:54.123Z" as local time "2026-12-24 16:59"; the text
// itself when it is not such a time.
std::string LocalTime(const std::string& utc);
// Seconds since the epoch of such a time, or -1.
long long EpochSeconds(const std::string& utc);
// A value for a URL query.
std::string UrlEncode(std::string_view s);

}  // namespace dsserver::html

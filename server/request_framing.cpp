/*
 * Looks for headers that leave a request's body length or host in doubt, and returns the fault in
 * words, or an empty string when there is none. One pass counts the headers that matter and keeps
 * their trimmed values; the rules are then tried in order, and the first one broken is returned.
 */
#include "server/request_framing.h"

#include <algorithm>
#include <cctype>

namespace dsserver {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FramingFault(std::string_view version, const HeaderList& headers) {
  int lengths = 0, codings = 0, hosts = 0;
  std::string_view length, coding;
  for (const auto& [name, value] : headers) {
    if (name.find('\0') != std::string_view::npos || value.find('\0') != std::string_view::npos)
      return "a NUL byte in a header";
    if (SameNoCase(name, "Content-Length")) {
      ++lengths;
      length = Trimmed(value);
    } else if (SameNoCase(name, "Transfer-Encoding")) {
      ++codings;
      coding = Trimmed(value);
    } else if (SameNoCase(name, "Host")) {
      ++hosts;
    }
  }
  if (SameNoCase(version, "HTTP/1.1") && hosts == 0) return "an HTTP/1.1 request without Host";
  if (hosts > 1) return "Host given more than once";
  if (lengths > 0 && codings > 0) return "both Content-Length and Transfer-Encoding";
  if (lengths > 1) return "Content-Length given more than once";
  if (codings > 1) return "Transfer-Encoding given more than once";
  // At most 18 digits keeps the value below 10^18, within a signed 64-bit integer. Signs and lists
  // such as "5, 5" fail the digit test.
  if (lengths == 1 && (length.empty() || length.size() > 18 ||
                       !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })))
    return "a Content-Length that is not a plain number";
  // The whole value must be the one word, so "gzip, chunked" is refused too.
  if (codings == 1 && (!SameNoCase(coding, "chunked") || !SameNoCase(version, "HTTP/1.1")))
    return "a Transfer-Encoding other than chunked";
  return "";
}

}  // namespace dsserver

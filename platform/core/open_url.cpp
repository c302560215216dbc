/*
 * Checks an address, logs the outcome and hands accepted ones to a replaceable opener. OpenUrl
 * consults IsWebAddress first, so the opener installed by SetUrlOpener is not called for a refused
 * address.
 */
#include "platform/core/open_url.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace ds {
namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char p, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == p;
         });
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  if (url.size() > 4096) return false;
  size_t rest;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  const std::string_view after = url.substr(rest);
  const size_t hostEnd = after.find_first_of("/?#");
  const std::string_view host = after.substr(0, hostEnd);
  if (host.empty() || host.front() == '@' || host.front() == ':') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`';
  });
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool OpenUrl(std::string_view url) {
  // The log line never shows control characters that came with the address.
  std::string shown(url.substr(0, 200));
  std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  if (!IsWebAddress(url)) {
    Debug::Log("OpenUrl: refused '" + shown + "': only http and https addresses are opened");
    return false;
  }
  Debug::Log("OpenUrl: " + shown);
  const UrlOpener& open = Opener();
  // With no opener installed an accepted address counts as opened, though it was only logged.
  return open ? open(std::string(url)) : true;
}

}  // namespace ds

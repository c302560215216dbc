/*
 * Chooses the server address from four sources: the one set by SetBaseUrl, the environment, the
 * stored setting and the built-in default. InEffect returns the first that is not empty, and
 * BaseUrl fetches the text from that source on each call, so a change takes effect at the next
 * call. Check applies to the stored address, both when it is written and when it is read;
 * WarnIfUnsafe only logs and changes nothing.
 */
#include "shell/server_config.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/store/settings.h"

namespace shell {
namespace {

// Empty means that no address was set for this run, which lets the next source take over.
std::string& Explicit() {
  static std::string url;
  return url;
}

// Trailing slashes and spaces go, so a path beginning with "/" can be appended without doubling
// the slash. An input of only those characters becomes empty and counts as not set.
std::string Clean(std::string url) {
  while (!url.empty() && (url.back() == '/' || url.back() == ' ')) url.pop_back();
  return url;
}

std::string FromEnvironment() {
  const char* env = std::getenv(ServerConfig::kEnvironmentVariable);
  return env ? Clean(env) : "";
}

}  // namespace

void ServerConfig::SetBaseUrl(const std::string& url) { Explicit() = Clean(url); }

void ServerConfig::WarnIfUnsafe() {
  const std::string base = BaseUrl();
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0)
    ds::Debug::Log("Server address '" + base + "' is not http:// or https://; requests to it will fail");
  else if (IsPlainHttpOffLoopback(base))
    ds::Debug::Log("Server address " + base + " is plain HTTP to another machine; use https:// so passwords stay private");
}

ServerConfig::Source ServerConfig::InEffect() {
  if (!Explicit().empty()) return Source::CommandLine;
  if (!FromEnvironment().empty()) return Source::Environment;
  if (!Stored().empty()) return Source::Settings;
  return Source::Default;
}

std::string ServerConfig::BaseUrl() {
  switch (InEffect()) {
    case Source::CommandLine: return Explicit();
    case Source::Environment: return FromEnvironment();
    case Source::Settings: return Stored();
    case Source::Default: break;
  }
  return kDefaultBaseUrl;
}

// A stored address that fails Check reads as empty, so InEffect moves on to the default.
std::string ServerConfig::Stored() {
  const std::string s = ds::Settings::GetString(kSettingsKey);
  // A hand-edited settings file is not trusted more than a typed address.
  return Check(s).empty() ? Clean(s) : "";
}

// Returns an empty string for a usable address, otherwise the message to show. The tests run in
// order, and later ones rely on earlier ones.
std::string ServerConfig::Check(const std::string& url) {
  if (url.empty()) return "請輸入伺服器地址";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "地址入面唔可以有空格";
  std::string rest;
  if (url.rfind("https://", 0) == 0) rest = url.substr(8);
  else if (url.rfind("http://", 0) == 0) rest = url.substr(7);
  else return "地址要用 http:// 或者 https:// 開頭";
  // The authority ends at the first "/", "?" or "#", so a colon or "@" in the path is not taken
  // for a port or user name.
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string::npos) return "地址唔可以包含用戶名或者密碼";
  std::string host = authority, port;
  // An IPv6 host has colons of its own, so brackets mark where it ends: "[::1]:80" gives host
  // "::1" and port "80".
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string::npos) return "地址嘅主機名稱唔啱";
    port = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!port.empty() && port.front() != ':') return "地址嘅主機名稱唔啱";
    if (!port.empty()) port = port.substr(1);
  } else if (const auto colon = host.find(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (authority.find(':', colon + 1) != std::string::npos) return "地址嘅主機名稱唔啱";
  }
  if (host.empty()) return "地址要有主機名稱，例如 http://192.168.1.10:8765";
  // The host is not empty here, so authority has a first character. Colons in the host are allowed
  // only in the bracketed form.
  const bool v6 = authority.front() == '[';
  for (unsigned char c : host)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_' || (v6 && c == ':')))
      return "地址嘅主機名稱唔啱";
  // "host:" leaves port empty, which would otherwise pass as no port given.
  if (authority.find(':') != std::string::npos && authority.back() == ':') return "連接埠要係 1 至 65535 嘅數字";
  if (!port.empty()) {
    // Five digits at most keep stoi within int; 99999 gets through here and fails the range test
    // below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return "連接埠要係 1 至 65535 嘅數字";
    const int p = std::stoi(port);
    if (p < 1 || p > 65535) return "連接埠要係 1 至 65535 嘅數字";
  }
  return "";
}

// An empty address clears the setting. A rejected one leaves the stored value as it was and
// returns the reason.
std::string ServerConfig::Store(const std::string& url) {
  if (url.empty()) {
    ds::Settings::SetString(kSettingsKey, "");
    return "";
  }
  std::string why = Check(url);
  if (why.empty()) ds::Settings::SetString(kSettingsKey, Clean(url));
  return why;
}

bool ServerConfig::IsPlainHttpOffLoopback(const std::string& base) {
  const std::string scheme = "http://";
  if (base.rfind(scheme, 0) != 0) return false;
  std::string host = base.substr(scheme.size());
  host = host.substr(0, host.find('/'));
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // For "[::1]:80" the bracket closes at index 4, so three characters are taken: "::1".
  if (!host.empty() && host.front() == '[') host = host.substr(1, host.find(']') - 1);
  else host = host.substr(0, host.find(':'));
  return !(host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0);
}

}  // namespace shell

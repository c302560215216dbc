#include "shell/server_config.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace shell {
namespace {

std::string& Explicit() {
  static std::string url;
  return url;
}

std::string Clean(std::string url) {
  while (!url.empty() && (url.back() == '/' || url.back() == ' ')) url.pop_back();
  return url;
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

std::string ServerConfig::BaseUrl() {
  if (!Explicit().empty()) return Explicit();
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    std::string fromEnv = Clean(env);
    if (!fromEnv.empty()) return fromEnv;
  }
  return kDefaultBaseUrl;
}

bool ServerConfig::IsPlainHttpOffLoopback(const std::string& base) {
  const std::string scheme = "http://";
  if (base.rfind(scheme, 0) != 0) return false;
  std::string host = base.substr(scheme.size());
  host = host.substr(0, host.find('/'));
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (!host.empty() && host.front() == '[') host = host.substr(1, host.find(']') - 1);
  else host = host.substr(0, host.find(':'));
  return !(host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0);
}

}  // namespace shell

#pragma once
// The school server's base address. The endpoint paths are appended to it.
// Start-up sets it from --server; without that, DAILYSTEPS_SERVER from the
// environment, else the default below.
#include <string>

namespace shell {

class ServerConfig {
 public:
  static constexpr const char* kEnvironmentVariable = "DAILYSTEPS_SERVER";
  static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8765";

  // An empty text goes back to the environment or the default. Trailing "/"
  // are dropped, so paths starting with "/" append cleanly.
  static void SetBaseUrl(const std::string& url);
  static std::string BaseUrl();
  static std::string Url(const std::string& path) { return BaseUrl() + path; }

  // The base address is http:// on a machine other than this one: login
  // passwords would cross the network readable.
  static bool IsPlainHttpOffLoopback(const std::string& base);
  // Logs what is wrong with the base address in use (not http or https;
  // plain http off this machine). The login calls it when it starts.
  static void WarnIfUnsafe();
};

}  // namespace shell

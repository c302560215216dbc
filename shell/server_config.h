#pragma once
// The school server's base address. The endpoint paths are appended to it.
// In order: --server (start-up sets it), DAILYSTEPS_SERVER from the
// environment, the address the teacher stored in the settings (key
// "serverAddress"), else the default below. It is read at every request,
// so a change takes effect with the next login or upload.
#include <string>

namespace shell {

class ServerConfig {
 public:
  static constexpr const char* kEnvironmentVariable = "DAILYSTEPS_SERVER";
  static constexpr const char* kSettingsKey = "serverAddress";
  static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8765";

  enum class Source { CommandLine, Environment, Settings, Default };

  // An empty text goes back to the environment, the settings or the
  // default. Trailing "/" are dropped, so paths starting with "/" append cleanly.
  static void SetBaseUrl(const std::string& url);
  static std::string BaseUrl();
  static Source InEffect();
  static std::string Url(const std::string& path) { return BaseUrl() + path; }

  // What is wrong with an address a person typed, as a message for them;
  // empty when it is usable: http:// or https://, a host, an optional port
  // of 1 to 65535, no spaces or control characters.
  static std::string Check(const std::string& url);
  // Stores a checked address in the settings (an empty one clears it).
  // Returns Check's message, empty when stored.
  static std::string Store(const std::string& url);
  static std::string Stored();

  // The base address is http:// on a machine other than this one: login
  // passwords would cross the network readable.
  static bool IsPlainHttpOffLoopback(const std::string& base);
  // Logs what is wrong with the base address in use (not http or https;
  // plain http off this machine). The login calls it when it starts.
  static void WarnIfUnsafe();
};

}  // namespace shell

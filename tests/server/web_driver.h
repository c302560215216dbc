#pragma once
// A real browser for page tests: Debian's headless Chromium driven through
// chromedriver's WebDriver protocol on 127.0.0.1. Every call is bounded.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <chrono>

#include "server/raw_connection.h"
#include "support/child_process.h"
#include "support/closed_port.h"

namespace dstest {

// One HTTP exchange on its own connection, read to its close.
struct PlainHttp {
  int status = 0;
  std::string headers, body;
  static PlainHttp Send(int port, const std::string& method, const std::string& path, const std::string& body = "",
                        const std::string& extraHeaders = "") {
    RawConnection c(port);
    c.Send(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders +
           (body.empty() && method == "GET" ? std::string()
                                            : "Content-Type: application/json\r\nContent-Length: " +
                                                  std::to_string(body.size()) + "\r\n") +
           "\r\n" + body);
    PlainHttp out;
    const auto r = c.Read(60);
    if (!r) return out;
    out.status = r->status;
    out.headers = r->headers;
    out.body = r->body;
    return out;
  }
};

class WebDriver {
 public:
  using json = nlohmann::json;
  static bool Available() { return access("/usr/bin/chromedriver", X_OK) == 0 && access("/usr/bin/chromium", X_OK) == 0; }

  // Starts chromedriver and a headless browser with a profile of its own;
  // `dir` holds the driver's output.
  bool Start(const std::string& dir) {
    char tmpl[] = "/tmp/ds-browser-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    profile_ = tmpl;
    // A free port may be taken by another test's driver before ours binds
    // it, and a loaded machine starts the driver slowly: a few tries, each
    // waiting up to 30 s for the driver to answer.
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
      if (driver_) {
        driver_->Signal(SIGTERM);
        driver_->Wait(20);
      }
      port_ = ClosedPort();
      driver_ = std::make_unique<ChildProcess>();
      if (!driver_->Start({"/usr/bin/chromedriver", "--port=" + std::to_string(port_), "--allowed-ips=127.0.0.1"}, dir))
        return false;
      for (int i = 0; i < 600 && !up; ++i) {
        up = PlainHttp::Send(port_, "GET", "/status").status == 200;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    if (!up) {
      error_ = "chromedriver did not answer";
      return false;
    }
    // No background traffic: this machine's network is closed to it.
    json args = {"--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,1000", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--user-data-dir=" + profile_, "--lang=zh-HK"};
    if (geteuid() == 0) args.push_back("--no-sandbox");  // the sandbox refuses to run as root
    const json caps = {{"capabilities",
                        {{"alwaysMatch",
                          {{"browserName", "chrome"},
                           {"goog:chromeOptions", {{"binary", "/usr/bin/chromium"}, {"args", args}}}}}}}};
    const json r = Call("POST", "/session", caps);
    if (!r.contains("sessionId")) {
      error_ = r.dump();
      return false;
    }
    session_ = r["sessionId"];
    return true;
  }
  // Closes the browser, then the driver, then removes the profile.
  ~WebDriver() {
    if (!session_.empty()) PlainHttp::Send(port_, "DELETE", "/session/" + session_);
    if (driver_) {
      driver_->Signal(SIGTERM);
      driver_->Wait(20);
    }
    std::error_code ec;
    for (int i = 0; i < 50 && !profile_.empty() && std::filesystem::exists(profile_); ++i) {
      std::filesystem::remove_all(profile_, ec);  // the browser's last writes may still be landing
      if (ec) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  const std::string& Error() const { return error_; }

  void Go(const std::string& url) { Session("POST", "/url", {{"url", url}}); }
  // An answer that is not text (an error: the page was still loading) reads
  // as empty.
  std::string Url() { return Str(Session("GET", "/url")); }
  // The address once it is `want`, or the last one seen after `seconds`: a
  // click's navigation may still be under way on a loaded machine.
  std::string UrlOnce(const std::string& want, double seconds = 15) {
    std::string at = Url();
    for (int i = 0; at != want && i < static_cast<int>(seconds * 10); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      at = Url();
    }
    return at;
  }
  std::string Title() { return Str(Session("GET", "/title")); }
  // The element's id, or empty when none matches.
  std::string Find(const std::string& css) {
    const json r = Session("POST", "/element", {{"using", "css selector"}, {"value", css}});
    return r.is_object() && !r.empty() && r.begin()->is_string() ? r.begin()->get<std::string>() : "";
  }
  size_t Count(const std::string& css) {
    const json r = Session("POST", "/elements", {{"using", "css selector"}, {"value", css}});
    return r.is_array() ? r.size() : 0;
  }
  std::string Text(const std::string& element) { return Str(Session("GET", "/element/" + element + "/text")); }
  // The page's text; while a click's navigation replaces the page, the body
  // asked for may go stale, so it is asked for again (at most 15 s).
  std::string PageText() {
    for (int i = 0; i < 150; ++i) {
      const std::string body = Find("body");
      const json r = body.empty() ? json() : Session("GET", "/element/" + body + "/text");
      if (r.is_string()) return r.get<std::string>();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }
  // The page's text once it holds `want`, or the last seen after `seconds`:
  // right after a click the old page may still be there to read.
  std::string PageTextOnce(const std::string& want, double seconds = 15) {
    std::string text = PageText();
    for (int i = 0; text.find(want) == std::string::npos && i < static_cast<int>(seconds * 10); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      text = PageText();
    }
    return text;
  }
  void Type(const std::string& element, const std::string& text) {
    Session("POST", "/element/" + element + "/value", {{"text", text}});
  }
  void Click(const std::string& element) { Session("POST", "/element/" + element + "/click", json::object()); }
  json Cookies() { return Session("GET", "/cookie"); }
  // A PNG of the viewport, written to `path`.
  bool Screenshot(const std::string& path) {
    const json r = Session("GET", "/screenshot");
    if (!r.is_string()) return false;
    std::ofstream(path, std::ios::binary) << Base64Decode(r.get<std::string>());
    return std::filesystem::file_size(path) > 0;
  }

 private:
  static std::string Str(const json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }
  json Call(const std::string& method, const std::string& path, const json& body = nullptr) {
    const PlainHttp r = PlainHttp::Send(port_, method, path, body.is_null() ? "" : body.dump());
    const json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded() || !j.contains("value")) return nullptr;
    return j["value"];
  }
  json Session(const std::string& method, const std::string& path, const json& body = nullptr) {
    return Call(method, "/session/" + session_ + path, body);
  }
  static std::string Base64Decode(const std::string& in) {
    std::string out;
    int val = 0, bits = -8;
    for (unsigned char c : in) {
      int d;
      if (c >= 'A' && c <= 'Z') d = c - 'A';
      else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
      else if (c >= '0' && c <= '9') d = c - '0' + 52;
      else if (c == '+') d = 62;
      else if (c == '/') d = 63;
      else continue;
      val = (val << 6) | d;
      bits += 6;
      if (bits >= 0) {
        out += static_cast<char>((val >> bits) & 0xFF);
        bits -= 8;
      }
    }
    return out;
  }
  int port_ = 0;
  std::unique_ptr<ChildProcess> driver_;
  std::string session_, error_, profile_;
};

}  // namespace dstest

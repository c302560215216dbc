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
#include <cstdlib>

#include "server/raw_connection.h"
#include "support/child_process.h"

namespace dstest {

// One HTTP exchange on its own connection, read to its close.
struct PlainHttp {
  int status = 0;
  std::string headers, body;
  static PlainHttp Send(int port, const std::string& method, const std::string& path, const std::string& body = "",
                        const std::string& extraHeaders = "", double seconds = 60) {
    RawConnection c(port);
    c.Send(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders +
           (body.empty() && method == "GET" ? std::string()
                                            : "Content-Type: application/json\r\nContent-Length: " +
                                                  std::to_string(body.size()) + "\r\n") +
           "\r\n" + body);
    PlainHttp out;
    const auto r = c.Read(seconds);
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
  // Debian's paths, or DS_CHROMIUM / DS_CHROMEDRIVER where a browser lives elsewhere.
  static std::string BrowserPath() { return Setting("DS_CHROMIUM", "/usr/bin/chromium"); }
  static std::string DriverPath() { return Setting("DS_CHROMEDRIVER", "/usr/bin/chromedriver"); }
  static bool Available() { return access(DriverPath().c_str(), X_OK) == 0 && access(BrowserPath().c_str(), X_OK) == 0; }
  static std::string Missing() {
    return "no browser to drive: " + DriverPath() + " and " + BrowserPath() +
           " must both be there (Debian's chromium-driver and chromium, or DS_CHROMEDRIVER and DS_CHROMIUM)";
  }

  // Starts chromedriver and a headless browser with a profile of its own;
  // `dir` holds the driver's output. Every step waits for the one before it
  // to say it is ready, never for a guessed time: the driver picks its own
  // port and prints it once it listens (no port chosen beforehand to lose
  // to another test), then the browser is started within the driver's own
  // start time. A driver or browser that failed is started again (three
  // tries), and the error says which step failed and what it printed.
  bool Start(const std::string& dir) {
    char tmpl[] = "/tmp/ds-browser-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    profile_ = tmpl;
    error_.clear();
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) StopDriver();
      if (StartDriver(dir) && StartBrowser()) return true;
    }
    return false;
  }
  // Closes the browser, then the driver, then removes the profile.
  ~WebDriver() {
    StopDriver();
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
  // Runs `script` in the page and returns its value.
  json Execute(const std::string& script) {
    return Session("POST", "/execute/sync", {{"script", script}, {"args", json::array()}});
  }
  // The page printed to PDF on A4 paper, as a teacher's print would, or
  // empty when the browser printed nothing.
  std::string PrintA4() {
    const json r = Session("POST", "/print", {{"page", {{"width", 21.0}, {"height", 29.7}}}, {"background", true}});
    return r.is_string() ? Base64Decode(r.get<std::string>()) : "";
  }
  // The pages of such a PDF: its page objects.
  static int PdfPages(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      if (at + 11 >= pdf.size() || pdf[at + 11] != 's') ++pages;
    return pages;
  }

 private:
  static std::string Setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
  }
  // Loopback only (no --allowed-ips: with it the driver listens on every address).
  bool StartDriver(const std::string& dir) {
    static const std::string ready = "ChromeDriver was started successfully on port ";
    driver_ = std::make_unique<ChildProcess>();
    if (!driver_->Start({DriverPath(), "--port=0"}, dir)) {
      error_ = "cannot run " + DriverPath();
      return false;
    }
    // Generous: a busy two-core machine may take long to start any process.
    const std::string line = driver_->WaitForLine(ready, 120);
    if (line.empty()) {
      error_ = std::string(driver_->Ended() ? "chromedriver ended" : "chromedriver printed no port in 120 s") +
               "; it printed: " + driver_->Out() + driver_->Err();
      return false;
    }
    port_ = std::atoi(line.c_str() + ready.size());
    // Its own word that it takes sessions now.
    for (int i = 0; i < 600; ++i) {
      const json status = Call("GET", "/status");
      if (status.is_object() && status.value("ready", false)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    error_ = "chromedriver on port " + std::to_string(port_) + " never said it was ready";
    return false;
  }
  // The driver waits for the browser itself and answers when it is up or
  // has given up (its own time-out): the reply is waited for, bounded.
  bool StartBrowser() {
    // No background traffic: this machine's network is closed to it.
    json args = {"--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,1000", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--user-data-dir=" + profile_, "--lang=zh-HK"};
    if (geteuid() == 0) args.push_back("--no-sandbox");  // the sandbox refuses to run as root
    const json caps = {{"capabilities",
                        {{"alwaysMatch",
                          {{"browserName", "chrome"},
                           {"goog:chromeOptions", {{"binary", BrowserPath()}, {"args", args}}}}}}}};
    const json r = Call("POST", "/session", caps, 300);
    if (r.is_object() && r.contains("sessionId")) {
      session_ = r["sessionId"];
      return true;
    }
    error_ = "the browser did not start: " + (r.is_null() ? std::string("no answer from chromedriver in 300 s") : r.dump()) +
             "; chromedriver printed: " + driver_->Err();
    return false;
  }
  void StopDriver() {
    if (!session_.empty()) Call("DELETE", "/session/" + session_);
    session_.clear();
    if (driver_) {
      driver_->Signal(SIGTERM);
      driver_->Wait(20);
      driver_.reset();
    }
  }
  static std::string Str(const json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }
  json Call(const std::string& method, const std::string& path, const json& body = nullptr, double seconds = 60) {
    const PlainHttp r = PlainHttp::Send(port_, method, path, body.is_null() ? "" : body.dump(), "", seconds);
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

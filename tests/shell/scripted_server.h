#pragma once
// A stand-in for the school server whose replies a test chooses: status,
// body and delay, per endpoint. It records what each request carried.
#include <atomic>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dstest {

class ScriptedServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int delayMs = 0;
  };
  struct Seen {
    std::string path;
    std::string body;
    std::string key;  // Idempotency-Key
    std::vector<std::pair<std::string, std::string>> fields;
  };

  ScriptedServer() {
    for (const char* path : {"/Testing/Login2.php", "/Testing/Insert_Record.php"})
      server_.Post(path, [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    // One request a connection: stopping never waits on an idle client.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    server_.stop();
    thread_.join();
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The login reply, for every login request.
  void SetLogin(Reply r) {
    std::lock_guard lock(mu_);
    login_ = std::move(r);
  }
  // Replies to record posts in turn; when they run out, 200 "OK".
  void QueueRecordReplies(std::vector<Reply> replies) {
    std::lock_guard lock(mu_);
    for (auto& r : replies) records_.push_back(std::move(r));
  }
  // What any server that is not a school server says to every request (a
  // guest network's sign-in page, a server that answers 204 to anything):
  // the login reply, and the record reply once the queue is empty.
  void AnswerEverything(Reply r) {
    std::lock_guard lock(mu_);
    login_ = r;
    recordDefault_ = std::move(r);
  }
  // The reply to record posts once the queue is empty (200 "OK" unless set).
  void SetRecordDefault(Reply r) {
    std::lock_guard lock(mu_);
    recordDefault_ = std::move(r);
  }
  // The most record posts that were being answered at one moment.
  int MaxRecordsAtOnce() const {
    std::lock_guard lock(mu_);
    return maxAtOnce_;
  }
  // Every record post whose gameId is `gameId` gets this reply, before the queue.
  void ReplyForGame(const std::string& gameId, Reply r) {
    std::lock_guard lock(mu_);
    byGame_[gameId] = std::move(r);
  }
  void ClearGameReplies() {
    std::lock_guard lock(mu_);
    byGame_.clear();
  }
  // True once `n` requests have had their (possibly delayed) reply made,
  // waiting at most `seconds`: a test waits for a late reply, not a guess.
  bool WaitAnswered(int n, double seconds = 30) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (answered_ < n && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return answered_ >= n;
  }
  std::vector<Seen> Requests(const std::string& path = "") const {
    std::lock_guard lock(mu_);
    std::vector<Seen> out;
    for (const auto& s : seen_)
      if (path.empty() || s.path == path) out.push_back(s);
    return out;
  }

 private:
  void Answer(const httplib::Request& req, httplib::Response& res) {
    Reply r;
    {
      std::lock_guard lock(mu_);
      Seen s{req.path, req.body, req.get_header_value("Idempotency-Key"), {}};
      for (const auto& [k, v] : req.params) s.fields.emplace_back(k, v);
      seen_.push_back(std::move(s));
      if (req.path == "/Testing/Login2.php") {
        r = login_;
      } else if (auto it = byGame_.find(req.get_param_value("gameId")); it != byGame_.end()) {
        r = it->second;
      } else if (!records_.empty()) {
        r = records_.front();
        records_.pop_front();
      } else {
        r = recordDefault_;
      }
      if (req.path != "/Testing/Login2.php") maxAtOnce_ = std::max(maxAtOnce_, ++atOnce_);
    }
    if (r.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
    if (req.path != "/Testing/Login2.php") {
      std::lock_guard lock(mu_);
      --atOnce_;
    }
    res.status = r.status;
    res.set_content(r.body, "text/plain; charset=utf-8");
    ++answered_;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  Reply login_{200, "A", 0};
  Reply recordDefault_{200, "OK", 0};
  int atOnce_ = 0, maxAtOnce_ = 0;
  std::deque<Reply> records_;
  std::map<std::string, Reply> byGame_;
  std::vector<Seen> seen_;
  std::atomic<int> answered_{0};
};

}  // namespace dstest

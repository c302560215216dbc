#pragma once
// The HTTP side of the school server: routes, size and time limits, the
// request log and the printable book. Request handling itself is
// SchoolService's. Event-driven: a few threads serve every connection, so
// slow and idle clients cost a socket each, not a thread; password checks
// run on their own small pool, so a login flood never holds up records.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_set>

#include "server/delayed_pool.h"
#include "server/listen_socket.h"
#include "server/record_writer.h"
#include "server/request_deadlines.h"
#include "server/school_service.h"
#include "server/teacher_site.h"
#include "server/trusted_proxies.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace dsserver {

struct FrontLimits {
  int threads = 0;            // serving threads; 0: from the machine
  int requestSeconds = 30;    // a whole request must be in within this
  int idleSeconds = 20;       // a connection without traffic is closed
  int maxConnections = 4000;
  int maxPerAddress = 256;    // 0: no limit (behind a load balancer)
  int backlog = 1024;
  int loginWorkers = 0;       // password checks at once; 0: from the machine
  size_t maxWaitingLogins = 512;
  // Of those, what one username and one client address may hold: a guesser
  // cannot fill the queue for a school (a whole school behind one router fits).
  size_t loginShareOfName = 16;
  size_t loginShareOfAddress = 256;
  // Teacher pages wait in a queue of their own, so pupils' logins never
  // crowd them out (nor they the logins).
  int pageWorkers = 0;        // 0: from the machine
  size_t maxWaitingPages = 128;
  size_t maxWaitingRecords = 8192;
  TrustedProxies proxies;     // balancers whose X-Forwarded-For is believed
};

class HttpFront {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024;
  static constexpr const char* kLoginPath = "/Testing/Login2.php";
  static constexpr const char* kRecordPath = "/Testing/Insert_Record.php";
  static constexpr const char* kBookPath = "/Quillory.pdf";
  static constexpr const char* kHealthPath = "/health";  // for a balancer's check

  using LogSink = std::function<void(const std::string& line)>;

  // `bookFile` empty: the book answers 404.
  HttpFront(SchoolService& service, std::string bookFile, FrontLimits limits = {}, LogSink log = nullptr);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds host:port (0 picks a free port) and serves from other threads
  // until Stop(). False with *error set.
  bool Start(const std::string& host, int port, std::string* error);
  int Port() const { return port_; }
  void Stop();

 private:
  struct Exchange;
  struct Callbacks;  // the library's entry points
  bool Handle(MHD_Connection* c, Exchange& ex, const char* upload, size_t* uploadSize);
  bool Answer(MHD_Connection* c, Exchange& ex, const Reply& r);
  bool AnswerBook(MHD_Connection* c, Exchange& ex);
  // A refusal while the body is still coming in; the connection closes.
  bool AnswerMidBody(MHD_Connection* c, Exchange& ex, const Reply& r);
  void StartLogin(MHD_Connection* c, Exchange& ex, FormFields form);
  void StartRecord(MHD_Connection* c, Exchange& ex, const FormFields& form);
  void StartTeacher(MHD_Connection* c, Exchange& ex, FormFields form);
  void SubmitTeacher(MHD_Connection* c, Exchange* ex, std::shared_ptr<const TeacherRequest> req,
                     std::chrono::milliseconds delay, std::vector<DelayedPool::Share> shares,
                     DelayedPool::Clock::time_point until);
  // A live page's question is held this long (below the idle time-out),
  // the store asked this often meanwhile.
  static constexpr std::chrono::milliseconds kLiveHold{10000}, kLiveAskEvery{250};
  // A suspended connection gets its reply; the library must never stop
  // with one still suspended.
  void Suspend(MHD_Connection* c);
  void Resume(MHD_Connection* c, Exchange& ex, Reply reply);
  void Log(const Exchange& ex, int status, const std::string& outcome) const;
  // Requests under way (begun, reply not yet sent): Stop waits for them.
  void Began();
  void Ended();

  SchoolService& service_;
  TeacherSite teacher_;
  std::string bookFile_;
  FrontLimits limits_;
  LogSink log_;
  std::unique_ptr<RequestDeadlines> deadlines_;
  std::unique_ptr<DelayedPool> logins_, pages_;
  std::unique_ptr<RecordWriter> records_;
  std::mutex mu_;
  std::condition_variable cv_;
  int suspended_ = 0;
  int active_ = 0;
  std::unordered_set<int> open_;  // connections' sockets, for what they hold unread at a stop
  std::atomic<bool> stopping_{false};
  MHD_Daemon* daemon_ = nullptr;
  int port_ = -1;
};

}  // namespace dsserver

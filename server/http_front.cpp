/*
 * Serves logins, records, teacher pages and the printable book over libmicrohttpd.
 * Callbacks::Request first sees only the head and picks a route or a refusal; later calls bring
 * the body in pieces, then an empty one that marks its end, and Handle takes these. Slow work goes
 * to a pool or the record writer while the connection is suspended; Resume stores the reply, and
 * the library calls Handle once more to send it. mu_ guards the counts of active and suspended
 * requests and the set of open sockets, which Stop waits on before it ends the daemon.
 */
#include "server/http_front.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>
#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "server/request_framing.h"

namespace dsserver {
namespace {

const char* const kText = "text/plain; charset=utf-8";

// Paths come decoded from the client: keep log lines on one line.
std::string Printable(const std::string& s) {
  std::string out = s.size() > 200 ? s.substr(0, 200) + "..." : s;
  // Only control bytes are replaced; bytes above 0x7F stay, so UTF-8 paths remain readable.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // gmtime_r fills a local tm, where gmtime would share one between serving threads that log at
  // the same time.
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // Only s is lowered, so the prefix must be given in lower case. A prefix match lets
  // "multipart/form-data; boundary=x" through with its parameters.
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

std::string ClientAddress(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  char host[NI_MAXHOST];
  const socklen_t len =
      info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  // The numeric form needs no name lookup, which could hold up a serving thread.
  if (getnameinfo(info->client_addr, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "?";
  return host;
}

MHD_Result CollectForwarded(void* list, MHD_ValueKind, const char* key, size_t, const char* value, size_t size) {
  // A repeated header calls this once per line, and each is kept in order. The views point into
  // the library's memory and hold only while the request lasts.
  if (key && strcasecmp(key, "X-Forwarded-For") == 0)
    static_cast<std::vector<std::string_view>*>(list)->emplace_back(value ? value : "", value ? size : 0);
  return MHD_YES;
}

// Behind a configured balancer, the address it names; else the peer's.
std::string ClientOf(MHD_Connection* c, const TrustedProxies& proxies) {
  std::string peer = ClientAddress(c);
  // With no proxies configured the forwarded header is not even read, so a client cannot name its
  // own address.
  if (proxies.Empty()) return peer;
  std::vector<std::string_view> forwarded;
  MHD_get_connection_values_n(c, MHD_HEADER_KIND, &CollectForwarded, &forwarded);
  return proxies.ClientOf(peer, forwarded);
}

int SocketOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
  return info ? info->connect_fd : -1;
}

std::optional<std::string> Header(MHD_Connection* c, const char* name) {
  const char* value = nullptr;
  size_t len = 0;
  // Tells a missing header (nullopt) from one that is present without a value (empty text).
  if (MHD_lookup_connection_value_n(c, MHD_HEADER_KIND, name, std::strlen(name), &value, &len) != MHD_YES)
    return std::nullopt;
  return std::string(value ? value : "", value ? len : 0);
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    default: return status >= 500 ? "server error" : "request refused";
  }
}

Reply Plain(int status, const std::string& outcome) {
  // The outcome goes to the log, not to the client: Plain(404, "no such page") sends "404 not
  // found".
  return {status, std::to_string(status) + " " + StatusText(status) + "\n", outcome};
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 413: return "Content Too Large";
    default: return "Error";
  }
}

MHD_Result CollectHeader(void* list, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                         size_t valueSize) {
  static_cast<HeaderList*>(list)->emplace_back(std::string_view(key ? key : "", key ? keySize : 0),
                                               std::string_view(value ? value : "", value ? valueSize : 0));
  return MHD_YES;
}

Reply Stopping() { return {503, "the server is stopping, try again later\n", "stopping"}; }

Reply TooLarge() {
  return {413, "request too large (at most " + std::to_string(HttpFront::kMaxBodyBytes) + " bytes)\n", "too large"};
}

// Multipart bodies, through the library's form parser.
struct MultipartReader {
  std::map<std::string, std::string> values;
  static MHD_Result Take(void* self, MHD_ValueKind, const char* key, const char*, const char*, const char*,
                         const char* data, uint64_t, size_t size) {
    // The parser hands over a long value in several pieces, so each call appends. A value past the
    // cap stops growing but stays too long, and Add then refuses it.
    auto& v = static_cast<MultipartReader*>(self)->values[key ? key : ""];
    if (v.size() <= FormFields::kMaxFieldBytes) v.append(data, size);  // past the cap it is refused anyway
    return MHD_YES;
  }
};

}  // namespace

// One request on its way in and out.
struct HttpFront::Exchange {
  // An Exchange is owned through the library's context pointer, from the first Request call until
  // Completed deletes it. Jobs keep a bare pointer to it, which stays good because a suspended
  // connection is not completed before it is resumed.
  enum class Route { Login, Record, Book, Teacher, Health };
  Route route = Route::Record;
  std::string method, path, address;
  std::string body;
  bool bodyDone = false;
  bool close = false;  // the reply ends the connection
  std::optional<Reply> ready;  // a login's reply, set before the connection resumes
};

struct HttpFront::Callbacks {
  static MHD_Result Request(void* self, MHD_Connection* c, const char* url, const char* method, const char* version,
                            const char* upload, size_t* uploadSize, void** context) {
    auto* front = static_cast<HttpFront*>(self);
    auto* ex = static_cast<Exchange*>(*context);
    // A null context marks the first call for a request, when only the head has been read.
    if (!ex) {
      auto fresh = std::make_unique<Exchange>();
      fresh->method = method;
      fresh->path = url;
      fresh->address = ClientOf(c, front->limits_.proxies);
      ex = fresh.get();
      *context = fresh.release();
      // Paired with Ended in Completed, which runs for every request that got a context, even when
      // its connection broke off.
      front->Began();
      const bool post = ex->method == MHD_HTTP_METHOD_POST;
      // HEAD takes the same path as GET; the library leaves the body out of the reply.
      const bool get = ex->method == MHD_HTTP_METHOD_GET || ex->method == MHD_HTTP_METHOD_HEAD;
      std::optional<Reply> refusal;
      HeaderList headers;
      MHD_get_connection_values_n(c, MHD_HEADER_KIND, &CollectHeader, &headers);
      // Framing comes before everything else: when it is unclear where the body ends, the next
      // request on the connection cannot be found, so the connection must close.
      if (const std::string fault = FramingFault(version ? version : "", headers); !fault.empty()) {
        ex->close = true;
        refusal = Reply{400, "bad request: " + fault + "\n", "bad framing: " + fault};
      } else if (front->stopping_) {
        // A balancer's check too: it takes a stopping server out.
        ex->close = true;
        refusal = Stopping();
      } else if (ex->path == kHealthPath) {
        // Serving; the store is not asked, a balancer asks every second or two.
        ex->route = Exchange::Route::Health;
        // Answered on the serving thread without a pool, so full queues do not make a working
        // server look down.
        return front->Answer(c, *ex, get ? Reply{200, "ok\n", "health"} : Plain(405, "method not allowed")) ? MHD_YES
                                                                                                        : MHD_NO;
      } else if (ex->path == kLoginPath || ex->path == kRecordPath) {
        ex->route = ex->path == kLoginPath ? Exchange::Route::Login : Exchange::Route::Record;
        if (!post) refusal = Plain(405, "method not allowed");
      } else if (ex->path == kBookPath) {
        ex->route = Exchange::Route::Book;
        if (!get) refusal = Plain(405, "method not allowed");
      } else if (TeacherSite::Serves(ex->path)) {
        ex->route = Exchange::Route::Teacher;
        if (!get && !post) refusal = Plain(405, "method not allowed");
      } else {
        refusal = Plain(404, "no such page");
      }
      if (!refusal && post) {
        // Refused before the body is read, which then is never sent.
        const auto length = Header(c, MHD_HTTP_HEADER_CONTENT_LENGTH);
        unsigned long long n = 0;
        // A length that is missing or does not parse is let through here; Handle counts the bytes
        // as they arrive and applies the same cap.
        if (length && std::from_chars(length->data(), length->data() + length->size(), n).ec == std::errc() &&
            n > kMaxBodyBytes)
          refusal = TooLarge();
      }
      // Queued on the first call, before any body byte is taken. Returning MHD_NO makes the
      // library drop the connection.
      if (refusal) return front->Answer(c, *ex, *refusal) ? MHD_YES : MHD_NO;
      return MHD_YES;
    }
    return front->Handle(c, *ex, upload, uploadSize) ? MHD_YES : MHD_NO;
  }

  static void Completed(void* self, MHD_Connection* c, void** context, MHD_RequestTerminationCode why) {
    auto* front = static_cast<HttpFront*>(self);
    // A context exists exactly when Began was called, so active_ stays level.
    if (*context) front->Ended();
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
    // Otherwise the connection is closing.
    if (why != MHD_REQUEST_TERMINATED_COMPLETED_OK) return;
    // After a complete reply the connection may be kept for another request, so its wait for the
    // next head starts anew.
    if (const int fd = SocketOf(c); fd >= 0) front->deadlines_->Waiting(fd);
  }

  static void Connection(void* self, MHD_Connection* c, void**, MHD_ConnectionNotificationCode what) {
    const int fd = SocketOf(c);
    if (fd < 0) return;
    auto* front = static_cast<HttpFront*>(self);
    {
      // Stop walks open_ from another thread. A closed socket must leave the set, because the
      // system may give its number to a later connection.
      std::lock_guard lock(front->mu_);
      if (what == MHD_CONNECTION_NOTIFY_STARTED) front->open_.insert(fd);
      else front->open_.erase(fd);
    }
    if (what == MHD_CONNECTION_NOTIFY_STARTED) front->deadlines_->Waiting(fd);
    else front->deadlines_->Closed(fd);
  }
};

HttpFront::HttpFront(SchoolService& service, std::string bookFile, FrontLimits limits, LogSink log)
    : service_(service), teacher_(service.Store(), service), bookFile_(std::move(bookFile)), limits_(limits), log_(std::move(log)) {
  // hardware_concurrency may return 0 when it cannot tell. A limit of zero or less means choose by
  // cores: four cores give 4 serving threads, 2 login workers and 1 page worker.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (limits_.threads <= 0) limits_.threads = std::clamp(cores, 2, 8);
  // Each check holds tens of megabytes and a core for a moment.
  if (limits_.loginWorkers <= 0) limits_.loginWorkers = std::clamp(cores / 2, 1, 4);
  if (limits_.pageWorkers <= 0) limits_.pageWorkers = std::clamp(cores / 4, 1, 2);
}

HttpFront::~HttpFront() { Stop(); }

bool HttpFront::Start(const std::string& host, int port, std::string* error) {
  ListenSocket socket;
  if (!socket.Open(host, port, limits_.backlog, error)) return false;
  // The deadlines, pools and writer are made before the daemon, because its threads can call back
  // before MHD_start_daemon has even returned.
  deadlines_ = std::make_unique<RequestDeadlines>(std::chrono::seconds(limits_.requestSeconds));
  logins_ = std::make_unique<DelayedPool>(limits_.loginWorkers, limits_.maxWaitingLogins);
  pages_ = std::make_unique<DelayedPool>(limits_.pageWorkers, limits_.maxWaitingPages);
  records_ = std::make_unique<RecordWriter>(service_.Store(), limits_.maxWaitingRecords);
  port_ = socket.port();
  // ITC: without it the library will not stop listening while it serves on.
  const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Callbacks::Request, this,                               //
      MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(socket.fd()),                     //
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits_.threads),               //
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits_.idleSeconds),         //
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits_.maxConnections),        //
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(limits_.maxPerAddress),  //
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,                          //
      MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::Connection, this,                        //
      MHD_OPTION_END);
  if (!daemon_) {
    *error = "the HTTP server did not start on " + host + ":" + std::to_string(port_);
    return false;
  }
  socket.Release();  // the daemon closes it
  return true;
}

void HttpFront::Began() {
  std::lock_guard lock(mu_);
  ++active_;
}

void HttpFront::Ended() {
  {
    std::lock_guard lock(mu_);
    --active_;
  }
  // The lock is let go first, so the thread woken in Stop can take it at once.
  cv_.notify_all();
}

void HttpFront::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (!daemon_) return;
  // No new connections; a request that begins on an open one from now on
  // is answered 503 and its connection closed.
  const MHD_socket listening = MHD_quiesce_daemon(daemon_);  // ours to close now
  // Set before the pools close, so a Submit refused from here on is answered as stopping and not
  // as busy.
  stopping_ = true;
  // Waiting logins and pages are answered 503 at once; every request
  // under way is served to its end and its reply sent: records stored and
  // answered. A request whose head is in has its time limit for the rest;
  // one that has reached an open connection but is not read yet is read
  // (and answered 503) before the connections close.
  logins_->Close();
  pages_->Close();
  {
    // Five seconds more than a request's own limit. With a limit of 30 seconds, this wait ends
    // after 35 at the latest.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.requestSeconds + 5);
    std::unique_lock lock(mu_);
    constexpr int kQuietLooks = 5;  // 50 ms: a serving thread that has taken a head off its socket has begun it
    // Five quiet looks in a row are needed, about 10 ms apart; a single one could fall between a
    // head leaving its socket and Began counting it.
    for (int quiet = 0; quiet < kQuietLooks && std::chrono::steady_clock::now() < end;) {
      cv_.wait_until(lock, end, [this] { return active_ == 0; });
      bool unread = false;
      for (const int fd : open_) {
        // FIONREAD gives the bytes that have arrived but are not read yet: a request the server
        // has not begun.
        int bytes = 0;
        unread = unread || (ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0);
      }
      // Any unread byte or active request starts the count again from zero.
      quiet = unread || active_ > 0 ? 0 : quiet + 1;
      // Waiting also lets mu_ go, which Began, Ended and Connection need to make progress.
      if (quiet < kQuietLooks) cv_.wait_for(lock, std::chrono::milliseconds(10));
    }
  }
  // Closed only after the wait, since requests under way may still have records to hand in.
  records_->Close();
  {
    std::unique_lock lock(mu_);
    // The library must not be stopped while a connection is suspended, so this wait has no time
    // limit and relies on each suspended request being resumed.
    cv_.wait(lock, [this] { return suspended_ == 0; });
  }
  MHD_stop_daemon(daemon_);
  if (listening != MHD_INVALID_SOCKET) close(listening);
  daemon_ = nullptr;
  // Freed only now: until MHD_stop_daemon returns, serving threads may still call into these
  // objects.
  logins_.reset();
  pages_.reset();
  records_.reset();
  deadlines_.reset();
}

void HttpFront::Log(const Exchange& ex, int status, const std::string& outcome) const {
  // Method, path and status only: bodies hold passwords and records.
  std::string line = Timestamp() + " " + ex.address + " " + Printable(ex.method) + " " + Printable(ex.path) + " " +
                     std::to_string(status);
  if (!outcome.empty()) line += " " + outcome;
  // The sink is called without a lock from several serving threads, so it must cope with calls at
  // the same time. Only the standard error path below takes turns.
  if (log_) {
    log_(line);
    return;
  }
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::cerr << line << '\n' << std::flush;
}

bool HttpFront::Answer(MHD_Connection* c, Exchange& ex, const Reply& r) {
  // Copied, because r is often a temporary and the library sends the body after this call has
  // returned.
  MHD_Response* res =
      MHD_create_response_from_buffer(r.body.size(), const_cast<char*>(r.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!res) return false;
  MHD_add_response_header(res, MHD_HTTP_HEADER_CONTENT_TYPE, r.contentType.empty() ? kText : r.contentType.c_str());
  // A 405 must name the methods the path does take. Login and record paths fall to the last case,
  // POST.
  if (r.status == 405)
    MHD_add_response_header(res, MHD_HTTP_HEADER_ALLOW,
                            ex.route == Exchange::Route::Book || ex.route == Exchange::Route::Health ? "GET, HEAD"
                            : ex.route == Exchange::Route::Teacher ? "GET, HEAD, POST"
                                                                   : "POST");
  if (ex.route == Exchange::Route::Teacher) {
    // Pupils' names and results: never cached, framed, or mixed with
    // anything from elsewhere.
    MHD_add_response_header(res, "Content-Security-Policy",
                            "default-src 'none'; style-src 'self'; img-src 'self'; script-src 'self'; connect-src 'self'; "
                            "form-action 'self'; "
                            "frame-ancestors 'none'; base-uri 'none'");
    MHD_add_response_header(res, "X-Content-Type-Options", "nosniff");
    // Not "no-referrer": a browser then sends "Origin: null" with the
    // site's own forms, which could not be told from another site's.
    MHD_add_response_header(res, "Referrer-Policy", "same-origin");
    MHD_add_response_header(res, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  }
  // Added after the fixed ones, so a reply can carry headers of its own, whatever the route.
  for (const auto& [name, value] : r.headers) MHD_add_response_header(res, name.c_str(), value.c_str());
  // A refused head leaves its body's end unknown; a stopping server lets
  // every client go.
  if (ex.close || stopping_) MHD_add_response_header(res, MHD_HTTP_HEADER_CONNECTION, "close");
  const bool ok = MHD_queue_response(c, static_cast<unsigned>(r.status), res) == MHD_YES;
  // Gives up only this function's reference; a queued response keeps its own until it is sent.
  MHD_destroy_response(res);
  Log(ex, r.status, r.outcome);
  return ok;
}

bool HttpFront::AnswerMidBody(MHD_Connection* c, Exchange& ex, const Reply& r) {
  // The library takes no reply while a body is coming in, only the
  // connection's end. The reply is a few hundred bytes on a connection
  // with nothing else unsent, so one write takes it; the connection is
  // then closed by the library.
  const std::string raw = "HTTP/1.1 " + std::to_string(r.status) + " " + ReasonPhrase(r.status) +
                          "\r\nConnection: close\r\nContent-Type: " + kText +
                          "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
  // MSG_DONTWAIT keeps a slow client from holding a serving thread, and MSG_NOSIGNAL keeps one
  // that has gone from raising SIGPIPE. The result is ignored, as the connection ends either way.
  if (const int fd = SocketOf(c); fd >= 0) {
    send(fd, raw.data(), raw.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Closes only the sending side, so the client sees the reply end.
    shutdown(fd, SHUT_WR);
  }
  Log(ex, r.status, r.outcome);
  // False becomes MHD_NO in Request, which tells the library to close the connection.
  return false;
}

bool HttpFront::AnswerBook(MHD_Connection* c, Exchange& ex) {
  const int fd = bookFile_.empty() ? -1 : open(bookFile_.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // Opening a directory for reading succeeds, so the file type is checked as well. The open file
  // is what gets measured, not the path, so the size belongs to the file that is sent.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    return Answer(c, ex,
                  {404, "no printable book on this server\n", bookFile_.empty() ? "no book configured" : "book file missing"});
  }
  MHD_Response* res = MHD_create_response_from_fd(static_cast<size_t>(st.st_size), fd);  // closes fd
  if (!res) {
    // Without a response nobody else owns fd, so it is closed here.
    close(fd);
    return false;
  }
  MHD_add_response_header(res, MHD_HTTP_HEADER_CONTENT_TYPE, "application/pdf");
  const bool ok = MHD_queue_response(c, MHD_HTTP_OK, res) == MHD_YES;
  MHD_destroy_response(res);
  Log(ex, 200, "book");
  return ok;
}

bool HttpFront::Handle(MHD_Connection* c, Exchange& ex, const char* upload, size_t* uploadSize) {
  // The library calls with bytes while a body comes in, and with none once it has ended. Setting
  // the size to zero reports the piece as taken.
  if (*uploadSize > 0) {
    // A body without a length (chunked) can grow past the cap: refused as
    // soon as it does, never read to its end.
    if (ex.body.size() + *uploadSize > kMaxBodyBytes) return AnswerMidBody(c, ex, TooLarge());
    ex.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return true;
  }
  // Must come before the form is parsed: this is the call after Resume, and going on would start
  // the same work again.
  if (ex.ready) return Answer(c, ex, *ex.ready);  // a login, back from its check
  // The first call without bytes means the whole request is in, and the flag makes sure the
  // deadlines hear of it once.
  if (!ex.bodyDone) {
    ex.bodyDone = true;
    if (const int fd = SocketOf(c); fd >= 0) deadlines_->Received(fd);
  }
  if (ex.route == Exchange::Route::Book) return AnswerBook(c, ex);

  FormFields form;
  std::string problem;
  const std::string type = Header(c, MHD_HTTP_HEADER_CONTENT_TYPE).value_or("");
  // A missing type is read as URL-encoded, which also lets a teacher's GET without a body pass
  // through with an empty form.
  if (StartsWithNoCase(type, "multipart/form-data")) {
    MultipartReader reader;
    // 4096 is the parser's working buffer, not a limit on the form. The parser takes the boundary
    // from the connection's own Content-Type header.
    MHD_PostProcessor* pp = MHD_create_post_processor(c, 4096, &MultipartReader::Take, &reader);
    if (!pp) return Answer(c, ex, {400, "the multipart form could not be read\n", "bad multipart"});
    const bool parsed = MHD_post_process(pp, ex.body.data(), ex.body.size()) == MHD_YES;
    MHD_destroy_post_processor(pp);
    if (!parsed) return Answer(c, ex, {400, "the multipart form could not be read\n", "bad multipart"});
    for (auto& [name, value] : reader.values)
      if (form.Add(name, std::move(value), &problem) != FormFields::Status::Ok)
        return Answer(c, ex, {413, problem + "\n", "field too long"});
  } else if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
    return Answer(c, ex, {415, "send the form as application/x-www-form-urlencoded\n", "unsupported body"});
  } else if (FormFields::ParseUrlEncoded(ex.body, form, &problem) != FormFields::Status::Ok) {
    return Answer(c, ex, {413, problem + "\n", "field too long"});
  }

  if (ex.route == Exchange::Route::Login) {
    StartLogin(c, ex, std::move(form));
    return true;
  }
  if (ex.route == Exchange::Route::Teacher) {
    StartTeacher(c, ex, std::move(form));
    return true;
  }
  StartRecord(c, ex, form);
  return true;
}

void HttpFront::Suspend(MHD_Connection* c) {
  {
    std::lock_guard lock(mu_);
    // Counted before the library is told, so Stop cannot see zero while a connection is being
    // suspended. Callers suspend before they submit, because a job may finish and call Resume
    // before Submit returns.
    ++suspended_;
  }
  MHD_suspend_connection(c);
}

void HttpFront::Resume(MHD_Connection* c, Exchange& ex, Reply reply) {
  // The reply must be in place before the connection resumes, as a serving thread may call Handle
  // at once. After that ex may already be deleted, so nothing below touches it.
  ex.ready = std::move(reply);
  MHD_resume_connection(c);
  {
    std::lock_guard lock(mu_);
    // Lowered only after the library has resumed the connection; earlier, Stop could end the
    // daemon with it still suspended.
    --suspended_;
  }
  cv_.notify_all();
}

void HttpFront::StartTeacher(MHD_Connection* c, Exchange& ex, FormFields form) {
  TeacherRequest req;
  req.method = ex.method;
  req.path = ex.path;
  // Query values and the cookie are copied into strings, since the request is read later on a pool
  // thread.
  if (const char* id = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "id")) req.studentId = id;
  if (const char* v = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "from")) req.from = v;
  if (const char* v = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "to")) req.to = v;
  if (const char* v = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "after")) req.after = v;
  if (const char* token = MHD_lookup_connection_value(c, MHD_COOKIE_KIND, TeacherSite::kCookie)) req.session = token;
  req.form = std::move(form);
  req.address = ex.address;
  req.host = Header(c, MHD_HTTP_HEADER_HOST).value_or("");
  req.origin = Header(c, MHD_HTTP_HEADER_ORIGIN).value_or("");
  req.referer = Header(c, MHD_HTTP_HEADER_REFERER).value_or("");
  const auto delay = teacher_.Delay(req);
  Suspend(c);
  // The letters keep the two sorts of key apart, so a user name that looks like an address does
  // not use up that address's share.
  std::vector<DelayedPool::Share> shares = {{"a" + req.address, limits_.loginShareOfAddress}};
  if (const std::string* user = req.form.Find("username"); user && req.method == "POST")
    shares.push_back({"u" + *user, limits_.loginShareOfName});
  // Worked out before req is moved into the shared pointer below. Other requests get a zero end
  // time, so they are never asked again.
  const bool waits = req.method == "GET" && req.path == TeacherSite::kLiveUpdates;
  SubmitTeacher(c, &ex, std::make_shared<const TeacherRequest>(std::move(req)), delay, std::move(shares),
                waits ? DelayedPool::Clock::now() + kLiveHold : DelayedPool::Clock::time_point());
}

// Pages read the store and a login checks a password: off the serving
// threads. A live page's question with nothing new is asked again shortly
// until `until`; between the askings it holds no thread.
void HttpFront::SubmitTeacher(MHD_Connection* c, Exchange* exp, std::shared_ptr<const TeacherRequest> req,
                              std::chrono::milliseconds delay, std::vector<DelayedPool::Share> shares,
                              DelayedPool::Clock::time_point until) {
  // The connection is already suspended, so both outcomes of Submit must end in one Resume: in the
  // job when it is accepted, below when it is refused.
  if (!pages_->Submit(delay, [this, c, exp, req, shares, until](bool cancelled) {
        if (cancelled) return Resume(c, *exp, Stopping());
        Reply r = teacher_.Handle(*req);
        // A 204 means nothing new yet. It is asked again only if the next asking still falls
        // before until; otherwise the 204 itself is sent. Each asking is a fresh Submit that takes
        // its shares again, so it can be refused as busy, or as stopping once the pool has closed.
        if (r.status == 204 && DelayedPool::Clock::now() + kLiveAskEvery < until)
          return SubmitTeacher(c, exp, req, kLiveAskEvery, shares, until);
        Resume(c, *exp, std::move(r));
      }, shares))
    Resume(c, *exp, stopping_ ? Stopping() : Reply{503, "too many requests at once, try again later\n", "busy"});
}

void HttpFront::StartRecord(MHD_Connection* c, Exchange& ex, const FormFields& form) {
  const auto key = Header(c, "Idempotency-Key");
  Record r;
  // A form that cannot be read is answered on the spot, before anything is suspended or queued.
  if (auto refusal = service_.ReadRecord(form, key, &r)) {
    Answer(c, ex, *refusal);
    return;
  }
  Suspend(c);
  Exchange* exp = &ex;
  // The reply is built from the store's result, so the client hears of success only after the
  // writer has reported it. The job keeps its own copy of r for that.
  if (!records_->Submit(
          r, key.value_or(""),
          [this, c, exp, r](Database::StoreResult result) { Resume(c, *exp, service_.StoredReply(result, r)); },
          SchoolService::ReadPlay(form)))
    Resume(c, ex, stopping_ ? Stopping() : Reply{503, "too many records at once, try again later\n", "records full"});
}

void HttpFront::StartLogin(MHD_Connection* c, Exchange& ex, FormFields form) {
  const std::string* user = form.Find("username");
  // The app's probe (no username) needs neither store nor password check:
  // answered here, so a queue full of guesses never makes a school
  // server look like none.
  if (!user || user->empty()) {
    Answer(c, ex, service_.Login(form, ex.address));
    return;
  }
  const auto delay = service_.LoginDelay(form, ex.address);
  Suspend(c);
  Exchange* exp = &ex;
  // The name is copied into the shares before form moves into the job, because user points into
  // form.
  std::vector<DelayedPool::Share> shares = {{"u" + *user, limits_.loginShareOfName},
                                            {"a" + ex.address, limits_.loginShareOfAddress}};
  // The password check runs on a login worker after the delay, during which the attempt holds no
  // thread but does count against its name and address.
  if (!logins_->Submit(delay, [this, c, exp, form = std::move(form)](bool cancelled) {
        Resume(c, *exp, cancelled ? Stopping() : service_.Login(form, exp->address));
      }, std::move(shares)))
    Resume(c, ex, stopping_ ? Stopping() : Reply{503, "too many logins at once, try again later\n", "logins full"});
}

}  // namespace dsserver

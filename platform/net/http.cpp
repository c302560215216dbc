/*
 * Runs HTTP requests from the frame loop through one libcurl multi handle. Start() checks the
 * headers, sets up a Transfer and hands it to libcurl; Poll(), registered as an input phase by the
 * first request that gets under way, moves data and passes ended transfers to Complete(), which
 * finishes the request. The shared Client keeps running transfers under their easy handles, which
 * is how a libcurl message finds its request. An easy handle must leave the multi handle before
 * its Transfer is destroyed, since the destructor frees it.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "platform/core/world.h"
#include "platform/net/curl_library.h"

namespace ds {
namespace {

// Only called once CurlLibrary::Get has succeeded (a transfer exists).
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

// libcurl keeps raw pointers to errbuf and to the Transfer itself, so the object must stay at one
// address. Moving the unique_ptr that owns it is fine.
struct Transfer {
  HttpRequestPtr request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  char errbuf[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (headers) Curl().slist_free_all(headers);
    if (easy) Curl().easy_cleanup(easy);
  }
};

// libcurl (and the TLS library under it) is set up at the first request,
// not at start: a run that sends nothing never pays for it.
struct Client {
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  Http::Limits limits;
  bool phaseAdded = false;

  // Null when libcurl cannot be loaded (`why` says so).
  CURLM* Multi(const char** why) {
    const CurlLibrary* lib = CurlLibrary::Get(why);
    if (!lib) return nullptr;
    // Also makes a new handle after Http::Reset has cleaned up the old one.
    if (!multi) multi = NewMulti();
    return multi;
  }
  static CURLM* NewMulti() {
    CURLM* m = Curl().multi_init();
    // A few connections per host, reused: many requests at once queue
    // inside libcurl instead of tying up every worker of a small server.
    Curl().multi_setopt(m, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    return m;
  }
};

Client& TheClient() {
  static Client* c = new Client;  // lives to process end; transfers may outlive main's scope
  return *c;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // With a limit of 1000, exactly 1000 bytes pass; 900 held and 200 arriving make 1100, and the
  // whole chunk is refused.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

bool IsTokenChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 'a' (0x61).
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A line break in a value would end this header and begin another, and a NUL would cut the line
// short, as it goes to libcurl as a C string.
bool ValidHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!IsTokenChar(c)) return false;
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

void Complete(std::unique_ptr<Transfer> t, CURLcode rc) {
  long status = 0;
  Curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  // Tested before rc: the refusal in OnData arrives here as a write error, whose text would hide
  // the real cause.
  if (t->tooLarge) {
    error = "response larger than " + std::to_string(t->maxBytes) + " bytes";
  } else if (rc != CURLE_OK) {
    error = t->errbuf[0] ? std::string(t->errbuf) : std::string(Curl().easy_strerror(rc));
  } else if (status < 200 || status > 299) {
    // Redirects are not followed, so a 301 ends here as well. The body is still handed over along
    // with the error.
    error = "HTTP " + std::to_string(status);
  }
  HttpRequestPtr req = std::move(t->request);
  std::string body = std::move(t->body);
  // Frees the easy handle and headers before Finish is called. The text in errbuf has been copied
  // into error by now.
  t.reset();
  req->Finish(status, std::move(body), std::move(error));
}

// A null form means GET; a form, even an empty one, means POST. The result is never null: a
// request that cannot start comes back already finished, with status 0 and an error.
HttpRequestPtr Start(const std::string& url, const std::string* form, const Http::Headers& headers) {
  Client& c = TheClient();
  const char* why = nullptr;
  CURLM* multi = c.Multi(&why);
  if (!multi) {
    auto failed = std::make_shared<HttpRequest>(url);
    failed->Finish(0, "", why ? why : "the HTTP library cannot be loaded");
    return failed;
  }
  auto req = std::make_shared<HttpRequest>(url);
  for (const auto& [name, value] : headers)
    if (!ValidHeader(name, value)) {
      req->Finish(0, "", "invalid header '" + name + "'");
      return req;
    }
  auto t = std::make_unique<Transfer>();
  t->request = req;
  t->maxBytes = c.limits.maxResponseBytes;
  t->easy = Curl().easy_init();
  if (!t->easy) {
    req->Finish(0, "", "could not create a request");
    return req;
  }
  CURL* e = t->easy;
  Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, c.limits.connectTimeoutMs);
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, c.limits.totalTimeoutMs);
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_USERAGENT, "DailySteps/0.1");
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (form) {
    // The size must be set first, because the next option copies that many bytes. The copy is
    // needed since the form is a local of PostForm, gone before the transfer ends.
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
    Curl().easy_setopt(e, CURLOPT_COPYPOSTFIELDS, form->c_str());
    // No "100-continue" round trip: forms are small.
    t->headers = Curl().slist_append(t->headers, "Expect:");
  }
  for (const auto& [name, value] : headers) t->headers = Curl().slist_append(t->headers, (name + ": " + value).c_str());
  if (t->headers) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (Curl().multi_add_handle(multi, e) != CURLM_OK) {
    req->Finish(0, "", "could not start the request");
    return req;
  }
  // The map owns the Transfer from here on; on the earlier returns it is freed with t.
  c.running.emplace(e, std::move(t));
  // Under way at once (resolve, connect, on loopback often the send too)
  // rather than at the next frame; it finishes in a frame's input step.
  int still = 0;
  Curl().multi_perform(multi, &still);
  if (!c.phaseAdded) {
    // Set once and left alone by Http::Reset, as the phase stays registered; a second one would
    // poll twice a frame.
    c.phaseAdded = true;
    World::Get().AddPhase(Phase::Input, [] { Http::Poll(); });
  }
  return req;
}

void Hex(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  out += '%';
  // For '/' (0x2F) the digits are 2 and F, giving %2F.
  out += digits[c >> 4];
  out += digits[c & 15];
}

// Works byte by byte, so a space becomes %20 rather than '+', and a two-byte UTF-8 letter becomes
// two escapes.
void EncodeInto(std::string& out, const std::string& s) {
  for (unsigned char c : s) {
    const bool plain = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.' ||
                       c == '_' || c == '~';
    if (plain) out += static_cast<char>(c);
    else Hex(out, c);
  }
}

}  // namespace

// A field a with "1 2" and an empty field b give a=1%202&b= as the result.
std::string Http::EncodeForm(const Fields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    EncodeInto(out, name);
    out += '=';
    EncodeInto(out, value);
  }
  return out;
}

HttpRequestPtr Http::PostForm(const std::string& url, const Fields& fields, const Headers& headers) {
  const std::string form = EncodeForm(fields);
  return Start(url, &form, headers);
}

HttpRequestPtr Http::Get(const std::string& url, const Headers& headers) { return Start(url, nullptr, headers); }

void Http::SetLimits(const Limits& limits) {
  // libcurl reads 0 as "no limit": a time-out that is not positive keeps the default.
  const Limits defaults;
  Limits& l = TheClient().limits;
  // Transfers under way keep the limits they started with. The size limit is taken as given, so 0
  // refuses any body that has data.
  l = limits;
  if (l.connectTimeoutMs <= 0) l.connectTimeoutMs = defaults.connectTimeoutMs;
  if (l.totalTimeoutMs <= 0) l.totalTimeoutMs = defaults.totalTimeoutMs;
}

Http::Limits Http::GetLimits() { return TheClient().limits; }

void Http::Poll() {
  Client& c = TheClient();
  if (c.running.empty() || !c.multi) return;
  int still = 0;
  Curl().multi_perform(c.multi, &still);
  int left = 0;
  while (CURLMsg* m = Curl().multi_info_read(c.multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    CURL* e = m->easy_handle;
    // Read before the handle is removed, since the message may not survive that call.
    const CURLcode rc = m->data.result;
    auto it = c.running.find(e);
    Curl().multi_remove_handle(c.multi, e);
    if (it == c.running.end()) continue;
    auto t = std::move(it->second);
    // Erased before Complete, so InFlight() no longer counts this request when Finish is called.
    c.running.erase(it);
    Complete(std::move(t), rc);
  }
}

// Blocks for about the given time and keeps transfers moving, but finishes no request; that is
// left to Poll().
void Http::Wait(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Client& c = TheClient();
  for (;;) {
    // Counted in whole milliseconds, so a remainder under one millisecond ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    if (c.running.empty() || !c.multi) {
      std::this_thread::sleep_until(end);
      return;
    }
    int still = 0;
    Curl().multi_perform(c.multi, &still);
    // Wakes when a socket is ready or libcurl's own timer is due, whichever
    // comes first; a transfer that ended waits for the next Poll.
    Curl().multi_poll(c.multi, nullptr, 0, static_cast<int>(left), nullptr);
  }
}

int Http::InFlight() { return static_cast<int>(TheClient().running.size()); }

// Does nothing when the request is not running, for example because it has already finished.
void Http::Abort(HttpRequest& request) {
  Client& c = TheClient();
  for (auto it = c.running.begin(); it != c.running.end(); ++it) {
    if (it->second->request.get() != &request) continue;
    if (c.multi) Curl().multi_remove_handle(c.multi, it->first);
    auto t = std::move(it->second);
    c.running.erase(it);
    // Holds the request while its Transfer is destroyed. AbortAll passes a reference taken from
    // that very Transfer, which could be the last owner.
    HttpRequestPtr req = std::move(t->request);
    t.reset();
    req->Finish(0, "", "aborted");
    return;
  }
}

void Http::AbortAll() {
  while (!TheClient().running.empty()) Abort(*TheClient().running.begin()->second->request);
}

void Http::Reset() {
  // Goes first, so that the easy handles are detached and freed before the multi handle is cleaned
  // up. The limits stay as set.
  AbortAll();
  Client& c = TheClient();
  if (c.multi) Curl().multi_cleanup(c.multi);
  c.multi = nullptr;  // made afresh by the next request
}

}  // namespace ds

#pragma once
// HTTP client on libcurl's multi interface. Requests run inside libcurl:
// driven as soon as they are added, every frame from the input step, and
// while a front end waits for its next frame (Wait); nothing blocks the frame.
//
//   auto req = Http::PostForm(url, {{"username", u}, {"pw", p}});
//   co_await *req;   // in a task
//   if (req->Succeeded()) ... req->Text() ...
//
// The client holds every request until it finishes, so a caller may drop its
// handle. Nothing here logs: callers decide what of a request is safe to log.
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_request.h"

namespace ds {

class Http {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using Headers = std::vector<std::pair<std::string, std::string>>;

  struct Limits {
    long connectTimeoutMs = 10000;  // reaching the server
    long totalTimeoutMs = 30000;    // the whole request, so none waits forever
    size_t maxResponseBytes = 32u << 20;
  };

  // Form post, fields urlencoded in the given order.
  static HttpRequestPtr PostForm(const std::string& url, const Fields& fields, const Headers& headers = {});
  static HttpRequestPtr Get(const std::string& url, const Headers& headers = {});

  // Applies to requests started afterwards. Time-outs of 0 or less keep
  // their defaults: every request has one.
  static void SetLimits(const Limits& limits);
  static Limits GetLimits();

  // Runs the transfers a step and finishes those that ended. The input step
  // calls it every frame; call it directly only outside a frame loop.
  static void Poll();
  // Spends `seconds` of real time driving the transfers under way as their
  // sockets become ready (a plain sleep when there are none). Finished
  // requests are handed over at the next Poll, in a frame's input step.
  static void Wait(double seconds);
  static int InFlight();
  static void AbortAll();
  // Aborts everything and closes the connections kept for reuse (tests,
  // shutdown: a server then sees its idle connections end at once).
  static void Reset();
  static void Abort(HttpRequest& request);

  // application/x-www-form-urlencoded body of `fields`.
  static std::string EncodeForm(const Fields& fields);
};

}  // namespace ds

#pragma once
// One HTTP request in flight or finished. The client fills it in when the
// transfer ends, during the frame's input step; waiting tasks resume in the
// same frame's task step.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/task.h"

namespace ds {

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Completed when the request has finished, well or not.
  Completion done;

  bool IsDone() const { return done.IsDone(); }
  // Finished with a 2xx reply.
  bool Succeeded() const { return IsDone() && error_.empty(); }
  // HTTP status of the reply; 0 while running or when no reply came.
  long Status() const { return status_; }
  // Response body (also for error statuses).
  const std::string& Text() const { return text_; }
  // Empty on success; otherwise why it failed: the transport's message, or
  // "HTTP <status>" for a reply outside 2xx.
  const std::string& Error() const { return error_; }
  const std::string& Url() const { return url_; }

  // Stops a running request; it finishes at once with the error "aborted".
  void Abort();

  // `co_await *request`: resumes once the request is done. The wait is tied
  // to the awaiting task, so a task destroyed meanwhile is simply dropped.
  struct Awaiter {
    std::shared_ptr<HttpRequest> request;
    std::function<bool()> finished;
    bool await_ready() const noexcept { return request->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await();

  // Used by the client.
  void Finish(long status, std::string text, std::string error);

 private:
  std::string url_;
  long status_ = 0;
  std::string text_;
  std::string error_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace ds

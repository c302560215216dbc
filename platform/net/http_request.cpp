#include "platform/net/http_request.h"

#include "platform/net/http.h"

namespace ds {

void HttpRequest::Finish(long status, std::string text, std::string error) {
  if (IsDone()) return;
  status_ = status;
  text_ = std::move(text);
  error_ = std::move(error);
  done.Complete();
}

void HttpRequest::Abort() { Http::Abort(*this); }

HttpRequest::Awaiter HttpRequest::operator co_await() {
  auto self = shared_from_this();
  HttpRequest* raw = self.get();
  return Awaiter{std::move(self), [raw] { return raw->IsDone(); }};
}

void HttpRequest::Awaiter::await_suspend(std::coroutine_handle<> h) const {
  // A condition waiter lives in the scheduler's list and is dropped with its
  // task, unlike a parked Completion.
  Scheduler::Get().ParkCondition(h, &finished);
}

}  // namespace ds

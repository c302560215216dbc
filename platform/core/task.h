#pragma once
// Waiting tasks as C++20 coroutines. A task belongs to the component that
// started it and dies with it; it runs at once up to its first co_await.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace ds {

class Component;
struct TaskRecord;

class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  ~Task();

  // Awaiting a task from another task runs it as a nested step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> handle() const { return h_; }
  bool Done() const { return !h_ || h_.done(); }

 private:
  std::coroutine_handle<promise_type> h_;
};

// Handle to a started task, to stop it early.
struct TaskId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first frame whose clock is at or after now + seconds
// (never the frame it was started in).
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes once a condition holds, checked every frame with the due tasks.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Something that finishes later (an HTTP request, say). Awaiting tasks
// resume with the due tasks of the frame in which Complete() was called.
class Completion {
 public:
  Completion() = default;
  Completion(const Completion&) = delete;
  ~Completion();
  bool IsDone() const { return done_; }
  void Complete();
  void Reset() { done_ = false; }
  bool await_ready() const noexcept { return done_; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}

 private:
  struct Parked {
    std::coroutine_handle<> h;
    uint64_t taskId;  // looked up again on completion: the task may be gone
  };
  bool done_ = false;
  std::vector<Parked> parked_;
};

// The queue of tasks and delayed calls, run in frame step 4.
class Scheduler {
 public:
  static Scheduler& Get();
  TaskId Start(Component* owner, Task task);
  void Stop(TaskId id);
  void StopAllOf(const Component* owner);    // tasks and delayed calls
  void StopTasksOf(const Component* owner);  // tasks only
  // Delayed call; `name` lets CancelInvoke and IsInvoking find it.
  void Invoke(Component* owner, std::string name, double seconds, std::function<void()> fn);
  void CancelInvoke(const Component* owner, const std::string& name);  // empty name: all
  bool IsInvoking(const Component* owner, const std::string& name) const;
  int RunningTaskCount() const;
  void RunDue();       // frame step 4
  void FreeFinished(); // frame step 6
  void Clear();        // drops everything (tests)

  // Used by the awaitables.
  void ParkUntil(std::coroutine_handle<> h, double due, int minFrame);
  void ParkCondition(std::coroutine_handle<> h, const std::function<bool()>* cond);
  static TaskRecord* Current();
  static uint64_t CurrentId();
  // Makes a parked task due now, if it still exists.
  void MakeDue(std::coroutine_handle<> h, uint64_t taskId);

 private:
  struct Waiter;
  void Resume(TaskRecord* rec, std::coroutine_handle<> h);
  Scheduler();
  struct Impl;
  Impl* impl_;
};

}  // namespace ds

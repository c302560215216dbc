/*
 * Runs coroutine tasks and delayed calls on the frame clock, from one shared queue of waiters.
 * Start runs a task up to its first wait, where the awaitable parks its handle in the queue;
 * RunDue takes out what is due, sorts it and runs it, with Resume noting the current task so that
 * its next wait is parked under it. Stopping and cancelling only set flags. FreeFinished destroys
 * the coroutine frames afterwards, so it must be called when no task is running.
 */
#include "platform/core/task.h"

#include <algorithm>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace ds {

struct TaskRecord {
  uint64_t id = 0;
  Task task;
  RefBase owner;
  const Component* ownerPtr = nullptr;
  bool cancelled = false;
  bool finished = false;
};

struct Scheduler::Waiter {
  double due = 0;
  uint64_t seq = 0;
  int minFrame = 0;
  std::coroutine_handle<> h;
  TaskRecord* rec = nullptr;              // tasks
  const std::function<bool()>* cond = nullptr;  // WaitUntil
  // Delayed calls
  RefBase owner;
  const Component* ownerPtr = nullptr;
  std::string name;
  std::function<void()> call;
  bool dropped = false;
};

struct Scheduler::Impl {
  std::vector<std::unique_ptr<TaskRecord>> tasks;
  std::vector<Waiter> waiting;
  std::vector<Waiter> due;  // reused every frame
  uint64_t nextSeq = 1;
  uint64_t nextId = 1;
  TaskRecord* current = nullptr;
};

namespace {
constexpr double kEpsilon = 1e-6;  // absorbs float steps summing to a whole second
}

// A nested task that throws still reaches its final suspend, so the task awaiting it carries on as
// if it had ended normally.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::Log(std::string("Task stopped by an exception: ") + e.what());
  } catch (...) {
    Debug::Log("Task stopped by an exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (h_) h_.destroy();
}

Scheduler::Scheduler() : impl_(new Impl) {
  impl_->waiting.reserve(256);
  impl_->due.reserve(256);
}

Scheduler& Scheduler::Get() {
  static Scheduler s;
  return s;
}

TaskRecord* Scheduler::Current() { return Get().impl_->current; }

uint64_t Scheduler::CurrentId() {
  const TaskRecord* r = Get().impl_->current;
  return r ? r->id : 0;
}

TaskId Scheduler::Start(Component* owner, Task task) {
  if (task.Done()) return {};
  auto rec = std::make_unique<TaskRecord>();
  rec->id = impl_->nextId++;
  rec->owner.Reset(owner);
  rec->ownerPtr = owner;
  rec->task = std::move(task);
  TaskRecord* r = rec.get();
  // Stored before the first run, so Stop can already find the task while its body runs; the record
  // sits behind a pointer, so it stays put if the body starts more tasks.
  impl_->tasks.push_back(std::move(rec));
  Resume(r, r->task.handle());
  return {r->id};
}

void Scheduler::Resume(TaskRecord* rec, std::coroutine_handle<> h) {
  TaskRecord* prev = impl_->current;
  impl_->current = rec;
  h.resume();
  impl_->current = prev;
  // The handle may belong to a nested task; only the outermost one decides whether the record is
  // finished.
  if (rec->task.Done()) rec->finished = true;
}

void Scheduler::Stop(TaskId id) {
  for (auto& t : impl_->tasks)
    if (t->id == id.id) t->cancelled = true;
}

void Scheduler::StopTasksOf(const Component* owner) {
  for (auto& t : impl_->tasks)
    if (t->ownerPtr == owner) t->cancelled = true;
}

void Scheduler::StopAllOf(const Component* owner) {
  StopTasksOf(owner);
  CancelInvoke(owner, "");
}

void Scheduler::Invoke(Component* owner, std::string name, double seconds, std::function<void()> fn) {
  Waiter w;
  w.due = Time::Exact() + seconds;
  w.seq = impl_->nextSeq++;
  w.minFrame = Time::frameCount + 1;
  w.owner.Reset(owner);
  w.ownerPtr = owner;
  w.name = std::move(name);
  w.call = std::move(fn);
  impl_->waiting.push_back(std::move(w));
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
  // The due list is included so that a call can cancel another one due in the same run.
  for (auto* list : {&impl_->waiting, &impl_->due})
    for (auto& w : *list)
      if (w.call && w.ownerPtr == owner && (name.empty() || w.name == name)) w.dropped = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
  for (const auto& w : impl_->waiting)
    if (w.call && !w.dropped && w.ownerPtr == owner && (name.empty() || w.name == name)) return true;
  return false;
}

int Scheduler::RunningTaskCount() const {
  int n = 0;
  for (const auto& t : impl_->tasks)
    if (!t->cancelled && !t->finished) ++n;
  return n;
}

void Scheduler::ParkUntil(std::coroutine_handle<> h, double due, int minFrame) {
  Waiter w;
  w.due = due;
  w.seq = impl_->nextSeq++;
  w.minFrame = minFrame;
  w.h = h;
  // A wait inside a nested task is booked on the outermost started task, because that is the
  // current record.
  w.rec = impl_->current;
  impl_->waiting.push_back(std::move(w));
}

// The condition is not copied: it lives in the awaitable inside the suspended coroutine's frame,
// so it must not be asked once that frame is gone.
void Scheduler::ParkCondition(std::coroutine_handle<> h, const std::function<bool()>* cond) {
  ParkUntil(h, Time::Exact(), Time::frameCount + 1);
  impl_->waiting.back().cond = cond;
}

void Scheduler::MakeDue(std::coroutine_handle<> h, uint64_t taskId) {
  TaskRecord* rec = nullptr;
  for (auto& t : impl_->tasks)
    if (t->id == taskId && !t->cancelled) rec = t.get();
  if (!rec) return;
  Waiter w;
  w.due = Time::Exact();
  w.seq = impl_->nextSeq++;
  // No extra frame is added: completed earlier in the frame than RunDue, the task resumes in this
  // frame; completed by a task that RunDue resumes, it waits for the next run.
  w.minFrame = Time::frameCount;
  w.h = h;
  w.rec = rec;
  impl_->waiting.push_back(std::move(w));
}

void Scheduler::RunDue() {
  auto& waiting = impl_->waiting;
  auto& due = impl_->due;
  const double now = Time::Exact();
  const int frame = Time::frameCount;
  // Take out what is due now; what becomes due while running waits a frame.
  due.clear();
  size_t keep = 0;
  for (size_t i = 0; i < waiting.size(); ++i) {
    Waiter& w = waiting[i];
    // A stopped task's condition is not asked again (its owner may be dying).
    if (w.rec && (w.rec->cancelled || !w.rec->owner.Raw())) w.dropped = true;
    // The condition comes last, so it is asked only when frame and clock allow. With the
    // tolerance, a clock of 0.9999995 meets a due time of 1.0.
    const bool ready = !w.dropped && frame >= w.minFrame && now + kEpsilon >= w.due && (!w.cond || (*w.cond)());
    if (ready) due.push_back(std::move(w));
    else if (!w.dropped) {
      if (keep != i) waiting[keep] = std::move(w);
      ++keep;
    }
  }
  waiting.resize(keep, Waiter{});
  // After a long frame, a call due at 1.0 runs before one due at 1.2, and equal times run in the
  // order they were queued.
  std::sort(due.begin(), due.end(), [](const Waiter& a, const Waiter& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& w : due) {
    if (w.dropped) continue;
    if (w.call) {
      if (w.owner.Raw()) w.call();
      continue;
    }
    TaskRecord* rec = w.rec;
    // Checked again, because something run earlier in this loop may have stopped the task or
    // removed its owner.
    if (!rec || rec->cancelled || rec->finished || !rec->owner.Raw()) continue;
    Resume(rec, w.h);
  }
  due.clear();
}

void Scheduler::FreeFinished() {
  auto& tasks = impl_->tasks;
  bool any = false;
  for (auto& t : tasks)
    if (t->finished || t->cancelled || !t->owner.Raw()) {
      any = true;
      t->cancelled = true;
    }
  if (!any) return;
  // Waiters of freed tasks go first, so none points into a freed frame.
  std::erase_if(impl_->waiting, [](const Waiter& w) { return w.rec && w.rec->cancelled; });
  std::erase_if(tasks, [](const std::unique_ptr<TaskRecord>& t) { return t->cancelled; });
}

// The id counter goes on, so an old TaskId cannot match a later task.
void Scheduler::Clear() {
  impl_->waiting.clear();
  impl_->due.clear();
  impl_->tasks.clear();
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Get().ParkUntil(h, Time::Exact(), Time::frameCount + 1);
}

void Seconds::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Get().ParkUntil(h, Time::Exact() + seconds, Time::frameCount + 1);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const { Scheduler::Get().ParkCondition(h, &condition); }

Completion::~Completion() = default;

void Completion::await_suspend(std::coroutine_handle<> h) { parked_.push_back({h, Scheduler::CurrentId()}); }

void Completion::Complete() {
  if (done_) return;
  done_ = true;
  // MakeDue only queues, so no task runs inside this loop and `parked_` cannot change under it.
  for (auto& p : parked_) Scheduler::Get().MakeDue(p.h, p.taskId);
  parked_.clear();
}

}  // namespace ds

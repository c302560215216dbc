#include "platform/vision/frame_pipeline.h"

#include <chrono>

#include <opencv2/imgproc.hpp>

namespace ds {

FramePipeline::FramePipeline(std::unique_ptr<CameraSource> source, bool threaded)
    : source_(std::move(source)), threaded_(threaded) {
  if (threaded_) worker_ = std::thread([this] { Run(); });
}

FramePipeline::~FramePipeline() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void FramePipeline::SetPages(std::vector<PageFeatures> pages, uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  pendingPages_ = std::move(pages);
  pendingId_ = id;
  pagesPending_ = true;
}

bool FramePipeline::Produce(PipelineResult& r) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pagesPending_) {
      tracker_ = PageTracker(tracker_.settings());
      for (auto& p : pendingPages_) tracker_.AddPage(std::move(p));
      pendingPages_.clear();
      pageSet_ = pendingId_;
      pagesPending_ = false;
    }
  }
  if (!source_->Read(r.frame)) return false;
  if (source_->TakeRestarted()) tracker_.Reset();
  cv::cvtColor(r.frame, grey_, cv::COLOR_BGR2GRAY);
  r.poses = tracker_.Process(grey_);
  r.trackMs = tracker_.lastMs();
  r.serial = ++serial_;
  r.pageSet = pageSet_;
  return true;
}

void FramePipeline::Run() {
  using clock = std::chrono::steady_clock;
  PipelineResult r;
  auto next = clock::now();
  // A failed camera gives no more frames; the main thread closes it.
  while (!stop_ && source_->failure().empty()) {
    if (!Produce(r)) {
      source_->WaitForFrame();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(ready_, r);
      fresh_ = true;
    }
    published_.notify_all();
    if (!source_->live()) {
      // A file plays at its own rate, not as fast as it can be read.
      next += std::chrono::microseconds(static_cast<long>(1e6 / source_->fps()));
      const auto now = clock::now();
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
  }
}

bool FramePipeline::Poll(PipelineResult& out, double dt) {
  if (!threaded_) {
    clock_ += dt;
    const double step = 1 / source_->fps();
    if (serial_ > 0 && clock_ < step) return false;
    clock_ = serial_ > 0 ? clock_ - step : 0;
    if (clock_ > step) clock_ = 0;  // a long frame skips ahead, it does not replay
    return Produce(out);
  }
  if (!firstTaken_ && !source_->live()) {
    // A recording's first frame is waited for (a bounded wait, once),
    // tracked with the pages last set: the book's first frame then shows
    // the recording and what is on it, however soon after the opening it
    // comes. A live camera or a feed (which may wait for a permission) is
    // never waited for.
    std::unique_lock<std::mutex> lock(mutex_);
    published_.wait_for(lock, std::chrono::milliseconds(kFirstFrameWaitMs),
                        [&] { return fresh_ && !pagesPending_ && ready_.pageSet == pendingId_; });
    firstTaken_ = fresh_;
    if (!fresh_) return false;
    std::swap(out, ready_);
    fresh_ = false;
    return true;
  }
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || !fresh_) return false;
  std::swap(out, ready_);
  fresh_ = false;
  return true;
}

}  // namespace ds

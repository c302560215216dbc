#pragma once
// Camera frames in, recognised pages out. Threaded, a worker reads the
// camera, runs the tracker and publishes the newest result; the main thread
// takes it without waiting (a frame whose result is being published is
// simply taken on the next call), except the first frame of a recording
// (a file or a folder), which it waits for (at most kFirstFrameWaitMs). Unthreaded (headless runs and tests),
// Poll reads and tracks inline, one camera frame per 1/fps of game time, so
// a scripted run is the same every time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/vision/camera_source.h"
#include "platform/vision/page_tracker.h"

namespace ds {

struct PipelineResult {
  cv::Mat frame;                 // BGR, as the camera gave it
  std::vector<PagePose> poses;   // page = index into the page set
  uint64_t serial = 0;           // counts camera frames
  uint64_t pageSet = 0;          // which SetPages the indices refer to
  double trackMs = 0;
};

class FramePipeline {
 public:
  FramePipeline(std::unique_ptr<CameraSource> source, bool threaded);
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // The pages to look for (taken up before the next camera frame).
  void SetPages(std::vector<PageFeatures> pages, uint64_t id);
  // A newer result than the last one taken, swapped into `out`; never waits.
  // `dt`: game seconds since the last call (paces files when unthreaded).
  bool Poll(PipelineResult& out, double dt);
  const CameraSource& source() const { return *source_; }

 private:
  bool Produce(PipelineResult& r);  // read, track; false when no frame came
  void Run();

  std::unique_ptr<CameraSource> source_;
  PageTracker tracker_;
  bool threaded_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  static constexpr int kFirstFrameWaitMs = 1000;
  std::mutex mutex_;  // held only to swap results and page sets
  std::condition_variable published_;
  bool firstTaken_ = false;
  PipelineResult ready_;
  bool fresh_ = false;
  std::vector<PageFeatures> pendingPages_;
  uint64_t pendingId_ = 0, pageSet_ = 0;
  bool pagesPending_ = false;
  uint64_t serial_ = 0;
  double clock_ = 0;
  cv::Mat grey_;
};

}  // namespace ds

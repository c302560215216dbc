#pragma once
// Finds printed pages in camera frames and follows them. A frame with no
// page being followed runs detection: ORB points of the frame, matched to
// every page's points (two nearest by Hamming distance, ratio test), a RANSAC
// homography per page with enough matches, plausibility checks, and a least
// squares refinement on the inliers. A found page is then followed by
// pyramidal Lucas-Kanade flow of its inlier points and a fresh homography
// each frame; when too few points survive, it is detected anew. At most
// `maxPages` pages are followed at once; while some are followed, detection
// for others runs only every `detectEvery` frames.
//
// Poses are homographies from page-picture pixels (the PageFeatures' size)
// to frame pixels. No engine types: the tracker runs on any thread.
#include <vector>

#include <opencv2/core.hpp>

#include "platform/vision/hamming_matcher.h"
#include "platform/vision/page_features.h"
#include "platform/vision/pose_checks.h"

namespace cv {
class ORB;
}

namespace ds {

struct PagePose {
  int page = -1;           // index of the page in the tracker
  cv::Matx33d homography;  // page-picture pixels -> frame pixels
  PageCorners corners;     // TL, TR, BR, BL in frame pixels
  int inliers = 0;
  bool detected = false;   // found by detection this frame (else followed)
};

struct TrackerSettings {
  int maxPages = 2;
  int detectEvery = 3;
  int refineEvery = 6;       // frames between re-pinning a followed page
  int frameFeatures = 700;
  int fastThreshold = 12;
  float ratio = 0.8f;
  int maxDistance = 70;       // Hamming bits
  int minMatches = 10;        // ratio-test matches on a page before RANSAC
  int minInliers = 8;         // RANSAC inliers of a candidate
  int minVerified = 30;       // page corners that flow into place under its pose
  int maxCandidates = 3;      // pages tried per detection
  double ransacPixels = 3.0;
  int maxTrackPoints = 200;
  double keepFraction = 0.35; // of the points a page was found with
  int minTrackPoints = 12;
};

class PageTracker {
 public:
  explicit PageTracker(TrackerSettings s = {});
  int AddPage(PageFeatures page);  // returns its index
  const std::vector<PageFeatures>& pages() const { return pages_; }
  const TrackerSettings& settings() const { return s_; }

  // One frame (8-bit, one channel); the pages in view, valid until the next call.
  const std::vector<PagePose>& Process(const cv::Mat& grey);
  // Forget what is followed: the next frame is unrelated to the last.
  void Reset();
  // Milliseconds spent in the last Process, and whether it ran detection.
  double lastMs() const { return lastMs_; }
  bool lastDetected() const { return lastDetected_; }

 private:
  struct Track {
    int page;
    std::vector<cv::Point2f> model, frame;
    int foundWith;
    cv::Matx33d h;
    int sinceRefine;
  };
  void Follow(const cv::Mat& grey, std::vector<cv::Mat>& pyramid);
  void Detect(const cv::Mat& grey);
  bool Refine(const cv::Mat& grey, int page, Track& tr);
  bool Fit(const std::vector<cv::Point2f>& model, const std::vector<cv::Point2f>& frame, int page,
           std::vector<uchar>& inlierMask, cv::Matx33d& h) const;

  TrackerSettings s_;
  cv::Ptr<cv::ORB> orb_;  // made from s_: each tracker detects with its own settings
  std::vector<PageFeatures> pages_;
  std::vector<Descriptor> allDescriptors_;
  HammingIndex index_;  // over allDescriptors_, built when detection first needs it
  bool indexed_ = false;
  std::vector<int> owner_;   // page of each entry of allDescriptors_
  std::vector<int> offset_;  // where each page's entries start
  std::vector<Track> tracks_;
  std::vector<PagePose> out_;
  std::vector<cv::Mat> prevPyramid_;
  cv::Mat own_[2], warped_;
  cv::Size frameSize_;
  long frameNo_ = 0, lastDetect_ = -1000;
  double lastMs_ = 0;
  bool lastDetected_ = false;
  // Scratch kept between frames.
  std::vector<Descriptor> query_;
  std::vector<Match2> matches_;
};

}  // namespace ds

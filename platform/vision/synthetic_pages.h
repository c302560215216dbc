#pragma once
// Test material for the tracker, made rather than photographed: page
// pictures (busy ones like a picture book's, and plain ones), camera frames
// with pages composited under random perspective, rotation, scale, blur,
// noise, lighting and partial occlusion, frames with no page or with a
// look-alike picture, and the true corners of every page in every frame.
#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/vision/page_tracker.h"

namespace ds {

// A page picture, 600x800 (BGR). `plain` gives the few flat shapes of a page
// poor in texture.
cv::Mat MakePagePicture(uint32_t seed, bool plain = false);

struct TruePage {
  int page;             // index into the pages given to MakeFrame
  PageCorners corners;  // in frame pixels
};

struct SyntheticFrame {
  cv::Mat image;  // BGR
  std::vector<TruePage> truth;
};

enum class FrameKind { OnePage, TwoPages, NoPage, LookAlike };

struct FrameRecipe {
  FrameKind kind = FrameKind::OnePage;
  cv::Size size{640, 480};
  double maxOcclusion = 0.3;  // of the page's area
};

// One frame of `recipe.kind` showing pages from `pages` (at least two for TwoPages).
SyntheticFrame MakeFrame(const std::vector<cv::Mat>& pages, const FrameRecipe& recipe, cv::RNG& rng);

// A set of `count` frames in the mix the figures are taken on: 60% one page,
// 20% two, 10% none, 10% a look-alike picture alone.
std::vector<SyntheticFrame> MakeSet(const std::vector<cv::Mat>& pages, int count, uint64_t seed,
                                    cv::Size size = {640, 480});

// A smooth camera move over one page (for following and for video files).
std::vector<SyntheticFrame> MakeSweep(const cv::Mat& page, int frames, uint64_t seed, cv::Size size = {640, 480});

// Writes frames as DIR/00000.jpg... and DIR/truth.csv (frame,page,x0,y0,...,x3,y3).
bool WriteSet(const std::vector<SyntheticFrame>& frames, const std::string& dir, std::string& error);

struct SetScore {
  int onePageFrames = 0, onePageFound = 0;
  int twoPageFrames = 0, twoPageFound = 0;  // both pages found
  int twoPageFoundAtOnce = 0;                // both in the view's first frame
  int falsePages = 0;                        // frames reporting a page that is not there
  double medianCornerError = 0;              // pixels, over found pages
  double detectMsMedian = 0;
};

// Every frame is a new view (the tracker starts afresh), held still for
// `holdFrames` camera frames as a child holds the tablet, its brightness
// and contrast changing from frame to frame as a camera's exposure does: a second page is
// looked for on later frames of a view, outside the first one. Scored on the
// view's last frame; a page that is not there counts on any frame.
SetScore ScoreSet(PageTracker& tracker, const std::vector<SyntheticFrame>& frames, int holdFrames = 1);

}  // namespace ds

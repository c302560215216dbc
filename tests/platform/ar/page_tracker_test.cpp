// Recognition on a synthetic set: the floors here catch a broken tracker;
// the real figures come from bench/page_tracker_bench.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "platform/ar/page_tracker.h"
#include "platform/ar/synthetic_pages.h"

namespace ds {
namespace {

// The pictures come from seeds 1, 2, 3 and so on, and the tracker gets them in that order, so
// pictures[i] is page i in its results.
struct Book {
  std::vector<cv::Mat> pictures;
  PageTracker tracker;
  explicit Book(int pages, bool plain = false) {
    for (int i = 0; i < pages; ++i) {
      pictures.push_back(MakePagePicture(static_cast<uint32_t>(i + 1), plain));
      tracker.AddPage(ComputePageFeatures(pictures.back(), "page" + std::to_string(i + 1)));
    }
  }
};

TEST(PageTracker, FindsPagesOfTheSyntheticSetAndNeverOneThatIsNotThere) {
  Book book(4);
  const auto frames = MakeSet(book.pictures, 120, 7);
  const SetScore s = ScoreSet(book.tracker, frames, 1 + book.tracker.settings().detectEvery);
  // Without these, a set with no such frames would pass the floors below as 0 of 0.
  ASSERT_GT(s.onePageFrames, 0);
  ASSERT_GT(s.twoPageFrames, 0);
  // Whole-number arithmetic rounds the floor down: 50 frames ask for 42.
  EXPECT_GE(s.onePageFound, s.onePageFrames * 85 / 100) << s.onePageFound << "/" << s.onePageFrames;
  EXPECT_GE(s.twoPageFound, s.twoPageFrames / 2) << s.twoPageFound << "/" << s.twoPageFrames;
  EXPECT_EQ(s.falsePages, 0);
  EXPECT_LT(s.medianCornerError, 3.0);
}

TEST(PageTracker, FollowsAMovingPageWithoutDetectingEveryFrame) {
  Book book(3);
  const auto frames = MakeSweep(book.pictures[1], 60, 3);
  int found = 0, detections = 0;
  double worst = 0;
  cv::Mat grey;
  for (const auto& f : frames) {
    cv::cvtColor(f.image, grey, cv::COLOR_BGR2GRAY);
    const auto& poses = book.tracker.Process(grey);
    detections += book.tracker.lastDetected() ? 1 : 0;
    for (const auto& p : poses) {
      ASSERT_EQ(p.page, 1);
      ++found;
      for (int k = 0; k < 4; ++k) {
        const cv::Point2f d = p.corners[static_cast<size_t>(k)] - f.truth[0].corners[static_cast<size_t>(k)];
        worst = std::max(worst, static_cast<double>(std::hypot(d.x, d.y)));
      }
    }
  }
  // found counts poses; with one pose a frame, at most two of the 60 frames may miss the page.
  EXPECT_GE(found, 58);
  // With detectEvery at 10, for instance, the limit is 60 / 10 + 2 = 8; a tracker that searched in
  // each frame would reach 60.
  EXPECT_LE(detections, 60 / book.tracker.settings().detectEvery + 2);  // only the search for a second page
  EXPECT_LT(worst, 8.0);
}

// Corners run top left, top right, bottom right, bottom left, with y growing downwards. The
// mirrored case reverses that turn, and the bow tie swaps the last two so that two sides cross.
// The others keep the order and fail on shape: a 10 by 12 speck, a 400 by 20 strip, a top of 20
// over a bottom of 350.
TEST(PageTracker, RejectsPosesNoPageCanTake) {
  const cv::Size page{600, 800}, frame{640, 480};
  struct Case {
    const char* what;
    PageCorners c;
    bool ok;
  } cases[] = {
      {"a slanted page", {{{100, 50}, {400, 70}, {420, 430}, {90, 400}}}, true},
      {"mirrored", {{{400, 70}, {100, 50}, {90, 400}, {420, 430}}}, false},
      {"twisted (a bow tie)", {{{100, 50}, {400, 70}, {90, 400}, {420, 430}}}, false},
      {"a speck", {{{100, 100}, {110, 100}, {110, 112}, {100, 112}}}, false},
      {"squashed flat", {{{100, 100}, {500, 100}, {500, 120}, {100, 120}}}, false},
      {"one side far shorter", {{{100, 100}, {120, 100}, {400, 400}, {50, 400}}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PlausiblePose(c.c, page, frame), c.ok) << c.what;
}

// Both pictures share seed 1 and differ in the plain flag; a score equal to the threshold counts
// as busy.
TEST(PageFeatures, TextureScoreTellsBusyPagesFromPlainOnes) {
  const PageFeatures busy = ComputePageFeatures(MakePagePicture(1), "busy");
  const PageFeatures plain = ComputePageFeatures(MakePagePicture(1, true), "plain");
  EXPECT_GE(busy.textureScore, kMinTextureScore);
  EXPECT_LT(plain.textureScore, kMinTextureScore);
}

}  // namespace
}  // namespace ds

// Recognition on a synthetic set: the floors here catch a broken tracker;
// the real figures come from bench/page_tracker_bench.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/vision/hamming_matcher.h"
#include "platform/vision/page_tracker.h"
#include "platform/vision/synthetic_pages.h"

namespace ds {
namespace {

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
  ASSERT_GT(s.onePageFrames, 0);
  ASSERT_GT(s.twoPageFrames, 0);
  EXPECT_GE(s.onePageFound, s.onePageFrames * 85 / 100) << s.onePageFound << "/" << s.onePageFrames;
  EXPECT_GE(s.twoPageFound, s.twoPageFrames / 2) << s.twoPageFound << "/" << s.twoPageFrames;
  EXPECT_EQ(s.falsePages, 0);
  EXPECT_LT(s.medianCornerError, 3.0);
}

// Following holds through a sweep, also when the camera's exposure jumps
// between frames (brightness and contrast), which breaks a plain flow.
TEST(PageTracker, FollowsAMovingPageWithoutDetectingEveryFrame) {
  struct Case {
    const char* what;
    double gain[2], offset[2];  // alternating frame to frame
  } cases[] = {
      {"steady exposure", {1, 1}, {0, 0}},
      {"exposure jumping", {0.7, 1.25}, {18, -15}},
  };
  for (const Case& c : cases) {
    Book book(3);
    const auto frames = MakeSweep(book.pictures[1], 60, 3);
    int found = 0, detections = 0;
    double worst = 0;
    cv::Mat grey, shown;
    for (size_t i = 0; i < frames.size(); ++i) {
      cv::cvtColor(frames[i].image, grey, cv::COLOR_BGR2GRAY);
      grey.convertTo(shown, CV_8U, c.gain[i % 2], c.offset[i % 2]);
      const auto& poses = book.tracker.Process(shown);
      detections += book.tracker.lastDetected() ? 1 : 0;
      for (const auto& p : poses) {
        ASSERT_EQ(p.page, 1) << c.what;
        ++found;
        for (int k = 0; k < 4; ++k) {
          const cv::Point2f d = p.corners[static_cast<size_t>(k)] - frames[i].truth[0].corners[static_cast<size_t>(k)];
          worst = std::max(worst, static_cast<double>(std::hypot(d.x, d.y)));
        }
      }
    }
    EXPECT_GE(found, 58) << c.what;
    // Only the search for a second page.
    EXPECT_LE(detections, 60 / book.tracker.settings().detectEvery + 2) << c.what;
    EXPECT_LT(worst, 8.0) << c.what;
  }
}

// Settings belong to each tracker: one that keeps too few frame points to
// reach minMatches finds nothing, whichever tracker ran first on the thread.
TEST(PageTracker, EachTrackerDetectsWithItsOwnSettings) {
  const cv::Mat picture = MakePagePicture(1);
  const PageFeatures features = ComputePageFeatures(picture, "page1");
  cv::RNG rng(5);
  cv::Mat grey;
  cv::cvtColor(MakeFrame({picture}, {FrameKind::OnePage, {640, 480}, 0.0}, rng).image, grey, cv::COLOR_BGR2GRAY);
  TrackerSettings few;
  few.frameFeatures = 5;
  for (const bool fewFirst : {false, true}) {
    PageTracker normal, starved(few);
    normal.AddPage(features);
    starved.AddPage(features);
    const size_t a = (fewFirst ? starved : normal).Process(grey).size();
    const size_t b = (fewFirst ? normal : starved).Process(grey).size();
    EXPECT_EQ(fewFirst ? b : a, 1u) << "the default tracker, fewFirst " << fewFirst;
    EXPECT_EQ(fewFirst ? a : b, 0u) << "the 5-point tracker, fewFirst " << fewFirst;
  }
}

// Two guards keep chance poses away: the ratio test (ambiguous matches go)
// and the corner-flow check (the page's corners must flow into place under a
// candidate pose). Either alone holds on look-alike pictures, which give a
// few false pages when both are off; each row relaxes the other one.
TEST(PageTracker, EachGuardAloneKeepsLookAlikesFromBeingTakenForPages) {
  std::vector<cv::Mat> pictures;
  std::vector<PageFeatures> features;
  for (uint32_t i = 1; i <= 9; ++i) {
    pictures.push_back(MakePagePicture(i));
    features.push_back(ComputePageFeatures(pictures.back(), "page" + std::to_string(i)));
  }
  cv::RNG rng(99);
  std::vector<SyntheticFrame> frames;
  for (int i = 0; i < 200; ++i) frames.push_back(MakeFrame(pictures, {FrameKind::LookAlike, {640, 480}, 0.3}, rng));
  struct Row {
    const char* guard;
    float ratio;
    int minVerified;
  } rows[] = {
      {"the corner-flow check (no ratio test)", 1.0f, TrackerSettings{}.minVerified},
      {"the ratio test (no corner count)", TrackerSettings{}.ratio, 0},
  };
  for (const Row& r : rows) {
    TrackerSettings s;
    s.ratio = r.ratio;
    s.minVerified = r.minVerified;
    PageTracker tracker(s);
    for (const auto& f : features) tracker.AddPage(f);
    EXPECT_EQ(ScoreSet(tracker, frames).falsePages, 0) << r.guard;
  }
}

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

TEST(PageFeatures, TextureScoreTellsBusyPagesFromPlainOnes) {
  const PageFeatures busy = ComputePageFeatures(MakePagePicture(1), "busy");
  const PageFeatures plain = ComputePageFeatures(MakePagePicture(1, true), "plain");
  EXPECT_GE(busy.textureScore, kMinTextureScore);
  EXPECT_LT(plain.textureScore, kMinTextureScore);
}

// A page read from its cache file is the model computed from the picture
// (the refining picture and its corners included, so an open decodes no
// picture); a cut-off cache file is computed anew, and bytes that are no
// picture are refused whatever the cache holds.
TEST(PageFeatures, TheCacheGivesTheComputedModelAndACutOffFileIsComputedAnew) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("page-cache-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<uchar> png;
  ASSERT_TRUE(cv::imencode(".png", MakePagePicture(2), png));
  const std::string bytes(png.begin(), png.end());
  auto same = [](const PageFeatures& a, const PageFeatures& b) {
    return a.size == b.size && a.textureScore == b.textureScore && a.points == b.points &&
           a.descriptors == b.descriptors && a.trackPoints == b.trackPoints && !a.grey.empty() &&
           cv::countNonZero(a.grey != b.grey) == 0;
  };
  PageFeatures computed, cached, again;
  std::string error;
  ASSERT_TRUE(PageFeaturesOf(bytes, "page2", dir.string(), computed, error)) << error;
  ASSERT_TRUE(PageFeaturesOf(bytes, "page2", dir.string(), cached, error)) << error;
  EXPECT_TRUE(same(computed, cached));
  ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  const fs::path file = fs::directory_iterator(dir)->path();
  fs::resize_file(file, fs::file_size(file) / 2);
  ASSERT_TRUE(PageFeaturesOf(bytes, "page2", dir.string(), again, error)) << error;
  EXPECT_TRUE(same(computed, again));
  PageFeatures none;
  EXPECT_FALSE(PageFeaturesOf("not a picture", "page9", dir.string(), none, error));
  EXPECT_NE(error.find("page9"), std::string::npos) << error;
  fs::remove_all(dir);
}

// The index over many pages' points finds, for points of a camera frame,
// the nearest page point that brute force finds whenever that one is close
// (the matches the ratio test can keep), at a small share of the distances.
TEST(HammingIndex, FindsTheCloseNearestPointsBruteForceFinds) {
  std::vector<cv::Mat> pictures;
  std::vector<Descriptor> model;
  for (uint32_t i = 1; i <= 16; ++i) {
    pictures.push_back(MakePagePicture(i));
    const PageFeatures f = ComputePageFeatures(pictures.back(), "p");
    model.insert(model.end(), f.descriptors.begin(), f.descriptors.end());
  }
  cv::RNG rng(3);
  cv::Mat grey;
  cv::cvtColor(MakeFrame(pictures, {FrameKind::OnePage, {640, 480}, 0.0}, rng).image, grey, cv::COLOR_BGR2GRAY);
  const PageFeatures frame = ComputePageFeatures(grey, "frame");
  std::vector<Match2> exact, indexed;
  MatchTwoNearest(frame.descriptors, model, exact);
  HammingIndex index;
  index.Build(model);
  index.Match(frame.descriptors, indexed);
  ASSERT_EQ(exact.size(), indexed.size());
  int close = 0, same = 0;
  for (size_t i = 0; i < exact.size(); ++i) {
    if (exact[i].bestDistance > 40) continue;
    ++close;
    same += indexed[i].best == exact[i].best ? 1 : 0;
    EXPECT_GE(indexed[i].secondDistance, exact[i].secondDistance);  // never nearer than the truth
  }
  ASSERT_GT(close, 50);
  EXPECT_GE(same, close * 95 / 100) << same << " of " << close;
}

}  // namespace
}  // namespace ds

#include "platform/vision/page_tracker.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace ds {
namespace {

const cv::Size kFlowWindow{21, 21};
constexpr int kFlowLevels = 3;

// Keeps at most `n` of the points, taken round-robin from the cells of a
// grid over the page, so that the followed points stay spread out.
void Thin(std::vector<cv::Point2f>& model, std::vector<cv::Point2f>& frame, size_t n, cv::Size page) {
  if (model.size() <= n) return;
  constexpr int kGrid = 6;
  std::vector<std::vector<size_t>> cells(kGrid * kGrid);
  for (size_t i = 0; i < model.size(); ++i) {
    const int cx = std::clamp(static_cast<int>(model[i].x * kGrid / page.width), 0, kGrid - 1);
    const int cy = std::clamp(static_cast<int>(model[i].y * kGrid / page.height), 0, kGrid - 1);
    cells[static_cast<size_t>(cy * kGrid + cx)].push_back(i);
  }
  std::vector<cv::Point2f> m, f;
  m.reserve(n);
  f.reserve(n);
  for (size_t round = 0; m.size() < n; ++round)
    for (const auto& c : cells)
      if (round < c.size() && m.size() < n) {
        m.push_back(model[c[round]]);
        f.push_back(frame[c[round]]);
      }
  model.swap(m);
  frame.swap(f);
}

// Copies `grey` with its brightness and contrast brought to fixed values:
// a camera that changes its exposure between frames then breaks no flow.
void Normalise(const cv::Mat& grey, cv::Mat& out) {
  cv::Scalar mean, sd;
  cv::meanStdDev(grey, mean, sd);
  const double gain = 52.0 / std::max(sd[0], 4.0);
  grey.convertTo(out, CV_8U, gain, 128.0 - mean[0] * gain);
}

// Brings `picture` to the mean and spread of `like` (the warped page against
// the frame's part under it).
void Match(cv::Mat& picture, const cv::Mat& like) {
  cv::Scalar pm, ps, lm, ls;
  cv::meanStdDev(picture, pm, ps);
  cv::meanStdDev(like, lm, ls);
  const double gain = std::clamp(ls[0] / std::max(ps[0], 1.0), 0.25, 4.0);
  picture.convertTo(picture, CV_8U, gain, lm[0] - pm[0] * gain);
}

}  // namespace

PageTracker::PageTracker(TrackerSettings s)
    : s_(s),
      orb_(cv::ORB::create(s.frameFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, s.fastThreshold)) {}

int PageTracker::AddPage(PageFeatures page) {
  const int index = static_cast<int>(pages_.size());
  offset_.push_back(static_cast<int>(allDescriptors_.size()));
  allDescriptors_.insert(allDescriptors_.end(), page.descriptors.begin(), page.descriptors.end());
  owner_.insert(owner_.end(), page.descriptors.size(), index);
  indexed_ = false;
  pages_.push_back(std::move(page));
  return index;
}

void PageTracker::Reset() {
  tracks_.clear();
  prevPyramid_.clear();
  lastDetect_ = -1000;
}

bool PageTracker::Fit(const std::vector<cv::Point2f>& model, const std::vector<cv::Point2f>& frame, int page,
                      std::vector<uchar>& mask, cv::Matx33d& h) const {
  if (static_cast<int>(model.size()) < 4) return false;
  cv::Mat found = cv::findHomography(model, frame, cv::RANSAC, s_.ransacPixels, mask, 300, 0.995);
  if (found.empty()) return false;
  h = cv::Matx33d(found);
  return PlausiblePose(ProjectCorners(h, pages_[static_cast<size_t>(page)].size), pages_[static_cast<size_t>(page)].size,
                       frameSize_);
}

void PageTracker::Follow(const cv::Mat& grey, std::vector<cv::Mat>& pyramid) {
  std::vector<cv::Point2f> next;
  std::vector<uchar> status, mask;
  std::vector<float> err;
  for (size_t t = 0; t < tracks_.size();) {
    Track& tr = tracks_[t];
    bool keep = !prevPyramid_.empty() && !tr.frame.empty();
    if (keep) {
      const cv::TermCriteria stop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
      cv::calcOpticalFlowPyrLK(prevPyramid_, pyramid, tr.frame, next, status, err, kFlowWindow, kFlowLevels, stop);
      // Points that slid (large residual) go; RANSAC and the regular
      // re-pinning to the page picture take care of the rest.
      size_t w = 0;
      for (size_t i = 0; i < next.size(); ++i) {
        if (status[i] && err[i] < 12) {
          tr.model[w] = tr.model[i];
          tr.frame[w] = next[i];
          ++w;
        }
      }
      tr.model.resize(w);
      tr.frame.resize(w);
      const int needed = std::max(s_.minTrackPoints, static_cast<int>(s_.keepFraction * tr.foundWith));
      keep = static_cast<int>(w) >= needed;
      cv::Matx33d h;
      if (keep) keep = Fit(tr.model, tr.frame, tr.page, mask, h);
      if (keep) {
        size_t k = 0;
        for (size_t i = 0; i < mask.size(); ++i)
          if (mask[i]) {
            tr.model[k] = tr.model[i];
            tr.frame[k] = tr.frame[i];
            ++k;
          }
        tr.model.resize(k);
        tr.frame.resize(k);
        keep = static_cast<int>(k) >= needed;
        tr.h = h;
        // Flow between frames drifts and thins out: now and then the pose is
        // pinned to the page picture again, with fresh points.
        if (keep && (++tr.sinceRefine >= s_.refineEvery || static_cast<int>(k) < tr.foundWith * 2 / 3)) {
          Track copy = tr;
          if (Refine(grey, tr.page, copy)) {
            Thin(copy.model, copy.frame, static_cast<size_t>(s_.maxTrackPoints), pages_[static_cast<size_t>(tr.page)].size);
            copy.foundWith = static_cast<int>(copy.model.size());
            copy.sinceRefine = 0;
            tr = std::move(copy);
          }
        }
      }
    }
    if (keep) ++t;
    else tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(t));
  }
}

void PageTracker::Detect(const cv::Mat& grey) {
  lastDetect_ = frameNo_;
  lastDetected_ = true;
  // Regions of pages already followed are not searched again.
  cv::Mat mask;
  if (!tracks_.empty()) {
    mask = cv::Mat(grey.size(), CV_8U, cv::Scalar(255));
    for (const Track& tr : tracks_) {
      const PageCorners c = ProjectCorners(tr.h, pages_[static_cast<size_t>(tr.page)].size);
      std::vector<cv::Point> quad;
      for (const auto& p : c) quad.emplace_back(cvRound(p.x), cvRound(p.y));
      cv::fillConvexPoly(mask, quad, cv::Scalar(0));
    }
  }
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  orb_->detectAndCompute(grey, mask, kps, desc);
  if (desc.rows == 0) return;
  query_.resize(static_cast<size_t>(desc.rows));
  for (int i = 0; i < desc.rows; ++i) query_[static_cast<size_t>(i)] = PackDescriptor(desc.ptr<uint8_t>(i));
  if (!indexed_) {
    index_.Build(allDescriptors_);
    indexed_ = true;
  }
  index_.Match(query_, matches_);

  // Ratio-test matches, grouped by the page of the best model point.
  const size_t nPages = pages_.size();
  std::vector<std::vector<cv::Point2f>> model(nPages), frame(nPages);
  for (size_t i = 0; i < matches_.size(); ++i) {
    const Match2& m = matches_[i];
    if (m.best < 0 || m.bestDistance > s_.maxDistance) continue;
    if (static_cast<float>(m.bestDistance) >= s_.ratio * static_cast<float>(m.secondDistance)) continue;
    const int page = owner_[static_cast<size_t>(m.best)];
    const int local = m.best - offset_[static_cast<size_t>(page)];
    model[static_cast<size_t>(page)].push_back(pages_[static_cast<size_t>(page)].points[static_cast<size_t>(local)]);
    frame[static_cast<size_t>(page)].push_back(kps[i].pt);
  }
  std::vector<int> order(nPages);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return model[static_cast<size_t>(a)].size() > model[static_cast<size_t>(b)].size(); });
  std::vector<uchar> inl;
  int tries = 0;
  for (int page : order) {
    if (static_cast<int>(tracks_.size()) >= s_.maxPages) break;
    auto& mp = model[static_cast<size_t>(page)];
    auto& fp = frame[static_cast<size_t>(page)];
    if (static_cast<int>(mp.size()) < s_.minMatches) break;  // sorted: the rest have fewer
    if (std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.page == page; })) continue;
    cv::Matx33d h;
    if (!Fit(mp, fp, page, inl, h)) continue;
    Track tr{page, {}, {}, 0, h, 0};
    for (size_t i = 0; i < inl.size(); ++i)
      if (inl[i]) {
        tr.model.push_back(mp[i]);
        tr.frame.push_back(fp[i]);
      }
    if (static_cast<int>(tr.model.size()) < s_.minInliers) continue;
    // The proof: the page's own corners, flowed from where this pose puts
    // them, must agree with it in numbers chance matches never reach.
    if (++tries > s_.maxCandidates) break;
    if (!Refine(grey, page, tr) || static_cast<int>(tr.model.size()) < s_.minVerified) continue;
    Thin(tr.model, tr.frame, static_cast<size_t>(s_.maxTrackPoints), pages_[static_cast<size_t>(page)].size);
    tr.foundWith = static_cast<int>(tr.model.size());
    tracks_.push_back(std::move(tr));
  }
}

bool PageTracker::Refine(const cv::Mat& grey, int page, Track& tr) {
  // The page picture is warped by the first pose and its corners are flowed
  // from there into the frame: exact matches all over the page, where ORB
  // points are few and coarse. They pin the corners down, and they are the
  // points followed from then on.
  const PageFeatures& pf = pages_[static_cast<size_t>(page)];
  if (pf.grey.empty() || pf.trackPoints.size() < 8) return false;
  // Only the page's part of the frame: warping and flowing the whole frame
  // would cost several times more.
  const PageCorners c = ProjectCorners(tr.h, pf.size);
  std::vector<cv::Point2f> quad(c.begin(), c.end());
  const cv::Rect roi = (cv::boundingRect(quad) + cv::Size(16, 16) - cv::Point(8, 8)) & cv::Rect({0, 0}, grey.size());
  if (roi.width < 32 || roi.height < 32) return false;
  const cv::Matx33d shift(1, 0, -roi.x, 0, 1, -roi.y, 0, 0, 1);
  const cv::Matx33d toRoi = shift * tr.h;
  cv::warpPerspective(pf.grey, warped_, cv::Mat(toRoi), roi.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  const cv::Mat part = grey(roi);
  std::vector<cv::Point2f> from, model, to;
  cv::perspectiveTransform(pf.trackPoints, from, cv::Mat(toRoi));
  std::vector<cv::Point2f> kept;
  for (size_t i = 0; i < from.size(); ++i) {
    const cv::Point2f p = from[i];
    if (p.x < 4 || p.y < 4 || p.x > static_cast<float>(roi.width - 5) || p.y > static_cast<float>(roi.height - 5)) continue;
    kept.push_back(p);
    model.push_back(pf.trackPoints[i]);
  }
  if (kept.size() < 8) return false;
  std::vector<uchar> st, mask;
  std::vector<float> err;
  const cv::TermCriteria stop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
  Match(warped_, part);
  cv::calcOpticalFlowPyrLK(warped_, part, kept, to, st, err, {15, 15}, 1, stop);
  std::vector<cv::Point2f> m, f;
  for (size_t i = 0; i < to.size(); ++i) {
    const cv::Point2f d = to[i] - kept[i];
    // The first pose is within a few pixels; points that run further went astray.
    if (st[i] && d.x * d.x + d.y * d.y < 64) {
      m.push_back(model[i]);
      f.push_back(to[i] + cv::Point2f(static_cast<float>(roi.x), static_cast<float>(roi.y)));
    }
  }
  cv::Matx33d h;
  if (static_cast<int>(m.size()) < s_.minInliers || !Fit(m, f, page, mask, h)) return false;
  std::vector<cv::Point2f> mi, fi;
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) {
      mi.push_back(m[i]);
      fi.push_back(f[i]);
    }
  if (static_cast<int>(mi.size()) < s_.minInliers) return false;
  // Least squares on the inliers is more exact than the RANSAC sample.
  cv::Mat refined = cv::findHomography(mi, fi, 0);
  if (!refined.empty()) {
    const cv::Matx33d r(refined);
    if (PlausiblePose(ProjectCorners(r, pf.size), pf.size, frameSize_)) h = r;
  }
  tr.h = h;
  tr.model.swap(mi);
  tr.frame.swap(fi);
  return true;
}

const std::vector<PagePose>& PageTracker::Process(const cv::Mat& grey) {
  const auto start = std::chrono::steady_clock::now();
  ++frameNo_;
  lastDetected_ = false;
  if (grey.size() != frameSize_) {
    tracks_.clear();
    prevPyramid_.clear();
    frameSize_ = grey.size();
  }
  // The pyramid may point into the picture it was built from, and the
  // caller's frame buffer is reused: the tracker keeps its own copies.
  cv::Mat& own = own_[frameNo_ & 1];
  Normalise(grey, own);
  std::vector<cv::Mat> pyramid;
  cv::buildOpticalFlowPyramid(own, pyramid, kFlowWindow, kFlowLevels, false);
  Follow(own, pyramid);
  const size_t followed = tracks_.size();
  if (static_cast<int>(tracks_.size()) < s_.maxPages && (tracks_.empty() || frameNo_ - lastDetect_ >= s_.detectEvery))
    Detect(own);
  prevPyramid_.swap(pyramid);

  out_.clear();
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const Track& tr = tracks_[i];
    PagePose p;
    p.page = tr.page;
    p.homography = tr.h;
    p.corners = ProjectCorners(tr.h, pages_[static_cast<size_t>(tr.page)].size);
    p.inliers = static_cast<int>(tr.model.size());
    p.detected = i >= followed;
    out_.push_back(p);
  }
  lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return out_;
}

}  // namespace ds

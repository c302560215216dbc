/*
 * Draws book-like pages and camera frames that show them at known corners, then measures a
 * PageTracker against those corners. A frame of a mixed set is built in a fixed order: table top,
 * warped page, covering blob, and last the lighting, blur and noise, which change pixel values but
 * move nothing, so corners recorded earlier stay true. One random generator is passed by reference
 * through the whole build, so an added or dropped draw changes everything after it. Pages are
 * identified by their position in the picture list, so a tracker to be scored must have been given
 * its pages in that order.
 */
#include "platform/vision/synthetic_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace ds {
namespace {

// `hi` is exclusive, so the defaults span 0 to 255. The braces also fix the order of the three
// draws, left to right.
cv::Scalar Colour(cv::RNG& rng, int lo = 0, int hi = 256) {
  return {static_cast<double>(rng.uniform(lo, hi)), static_cast<double>(rng.uniform(lo, hi)),
          static_cast<double>(rng.uniform(lo, hi))};
}

cv::Point RandomPoint(cv::RNG& rng, cv::Size s) { return {rng.uniform(0, s.width), rng.uniform(0, s.height)}; }

cv::Mat MakeBackground(cv::RNG& rng, cv::Size size) {
  // A table top: a base colour with grain and a few blurred objects.
  cv::Mat bg(size, CV_8UC3, Colour(rng, 60, 180));
  cv::Mat grain(size, CV_8UC3);
  rng.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(14));
  bg += grain;
  for (int i = 0; i < 6; ++i)
    cv::ellipse(bg, RandomPoint(rng, size), {rng.uniform(20, 120), rng.uniform(10, 60)}, rng.uniform(0, 180), 0, 360,
                Colour(rng), -1, cv::LINE_AA);
  for (int i = 0; i < 30; ++i)
    cv::line(bg, RandomPoint(rng, size), RandomPoint(rng, size), Colour(rng, 40, 200), rng.uniform(1, 3), cv::LINE_AA);
  // Softens the table's edges and grain before a page is laid on it, so the page stays sharper
  // than what surrounds it.
  cv::GaussianBlur(bg, bg, {0, 0}, 2.0);
  return bg;
}

// Shoelace sum over the four edges. A 10 x 10 square at the origin adds 0 + 100 + 100 + 0, and
// half of that is 100. The absolute value makes the turning sense of the corners irrelevant.
double Area(const PageCorners& c) {
  double a = 0;
  for (int i = 0; i < 4; ++i) {
    const auto& p = c[static_cast<size_t>(i)];
    const auto& q = c[static_cast<size_t>((i + 1) % 4)];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(a) / 2;
}

// Corners of a page placed with its centre at `centre`, area `area` pixels,
// turned by `angle` degrees and slanted by moving corners up to `slant` of a side.
PageCorners Place(cv::Size page, cv::Point2f centre, double area, double angle, double slant, cv::RNG& rng) {
  const double aspect = static_cast<double>(page.width) / page.height;
  // Solves w * h = area with w / h = aspect: a 600 x 800 page (aspect 0.75) given 120000 pixels
  // becomes 300 wide and 400 high. The slant below changes this area, so PlaceInView measures the
  // result again.
  const double h = std::sqrt(area / aspect), w = h * aspect;
  const cv::Point2f local[4] = {{static_cast<float>(-w / 2), static_cast<float>(-h / 2)},
                                {static_cast<float>(w / 2), static_cast<float>(-h / 2)},
                                {static_cast<float>(w / 2), static_cast<float>(h / 2)},
                                {static_cast<float>(-w / 2), static_cast<float>(h / 2)}};
  const double r = angle * CV_PI / 180, cs = std::cos(r), sn = std::sin(r);
  // Perspective: one edge nearer the camera than its opposite.
  const bool alongX = rng.uniform(0, 2) == 0;
  // Shortens the top edge, or the left one, by this share about its middle, which gives the
  // trapezoid of a tilted sheet. With a slant of 0.35 the edge keeps at least 65% of its length.
  const double shrink = rng.uniform(0.0, slant);
  PageCorners out;
  for (int i = 0; i < 4; ++i) {
    cv::Point2f p = local[i];
    const bool far = alongX ? p.y < 0 : p.x < 0;
    if (far) {
      if (alongX) p.x *= static_cast<float>(1 - shrink);
      else p.y *= static_cast<float>(1 - shrink);
    }
    // Moves each corner on its own as well, by up to 0.15 * slant of the side: about 5% for a
    // slant of 0.35. This happens in the page's own axes, before the turn.
    p.x += static_cast<float>(rng.uniform(-slant, slant) * w * 0.15);
    p.y += static_cast<float>(rng.uniform(-slant, slant) * h * 0.15);
    out[static_cast<size_t>(i)] = {static_cast<float>(centre.x + p.x * cs - p.y * sn),
                                   static_cast<float>(centre.y + p.x * sn + p.y * cs)};
  }
  return out;
}

// Inside its region (two pages never cover each other beyond the occlusion
// a frame is allowed), a few pixels from the edges.
bool InsideEnough(const PageCorners& c, cv::Rect2f region) {
  const float m = 4;
  // Testing the corners is enough: a rectangle is convex, so a quad with all four corners inside
  // lies inside as a whole.
  for (const auto& p : c)
    if (p.x < region.x + m || p.y < region.y + m || p.x > region.x + region.width - m ||
        p.y > region.y + region.height - m)
      return false;
  return true;
}

void Composite(cv::Mat& frame, const cv::Mat& page, const PageCorners& c) {
  // Must list the corners in the order of PageCorners (top-left, top-right, bottom-right,
  // bottom-left); another order would turn or mirror the page against its recorded truth.
  const cv::Point2f src[4] = {{0, 0},
                              {static_cast<float>(page.cols), 0},
                              {static_cast<float>(page.cols), static_cast<float>(page.rows)},
                              {0, static_cast<float>(page.rows)}};
  const cv::Mat h = cv::getPerspectiveTransform(src, c.data());
  // The transparent border leaves frame pixels outside the page as they were; another border mode
  // would paint over the table and any page already placed.
  cv::warpPerspective(page, frame, h, frame.size(), cv::INTER_AREA, cv::BORDER_TRANSPARENT);
}

void Occlude(cv::Mat& frame, const PageCorners& c, double fraction, cv::RNG& rng) {
  // A tiny share draws no blob and takes no numbers from the generator.
  if (fraction <= 0.01) return;
  // A hand or an object over one side of the page: a blob of the given
  // share of the page's area, pushed in from a corner.
  const double area = Area(c) * fraction;
  const int corner = rng.uniform(0, 4);
  const cv::Point2f at = c[static_cast<size_t>(corner)];
  const cv::Point2f centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const cv::Point2f toward = centre - at;
  // The half axes keep rx * ry * pi equal to the wanted area whatever the stretch: for 31416
  // pixels the base radius is 100, and a stretch of 1.25 gives 125 by 80. Parts of the blob may
  // fall outside the page, so the share really hidden can be smaller.
  const double rx = std::sqrt(area / CV_PI) * rng.uniform(0.8, 1.25), ry = area / (CV_PI * rx);
  const cv::Point2f mid = at + toward * 0.35f;
  cv::ellipse(frame, mid, {static_cast<int>(rx), static_cast<int>(ry)},
              std::atan2(toward.y, toward.x) * 180 / CV_PI, 0, 360, Colour(rng, 90, 220), -1, cv::LINE_AA);
}

void Finish(cv::Mat& frame, cv::RNG& rng) {
  // Lighting: a gain, an offset and a gradient across the frame.
  cv::Mat f;
  // Works in floats so that values pushed below 0 or above 255 survive until blur and noise are
  // done; the final conversion to 8 bits clips them once.
  frame.convertTo(f, CV_32FC3);
  const double gain = rng.uniform(0.6, 1.3), offset = rng.uniform(-30.0, 30.0), grad = rng.uniform(-0.25, 0.25);
  for (int y = 0; y < f.rows; ++y) {
    auto* row = f.ptr<cv::Vec3f>(y);
    for (int x = 0; x < f.cols; ++x) {
      // The gradient pivots on the middle column: with gain 1 and grad 0.2 the factor runs from
      // 0.9 at the left edge to almost 1.1 at the right.
      const double k = gain * (1 + grad * (static_cast<double>(x) / f.cols - 0.5));
      for (int ch = 0; ch < 3; ++ch) row[x][ch] = static_cast<float>(row[x][ch] * k + offset);
    }
  }
  const double sigma = rng.uniform(0.0, 1.5);
  if (sigma > 0.3) cv::GaussianBlur(f, f, {0, 0}, sigma);
  cv::Mat noise(f.size(), CV_32FC3);
  rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(rng.uniform(0.0, 6.0)));
  f += noise;
  f.convertTo(frame, CV_8UC3);
}

// Places a page of `fracLo..fracHi` of the frame's area that stays in view.
PageCorners PlaceInView(cv::Size page, cv::Size frame, cv::Rect2f region, double fracLo, double fracHi, cv::RNG& rng) {
  const double frameArea = static_cast<double>(frame.width) * frame.height;
  // Draws whole placements until one fits; there is no other way out, so the region must have room
  // for a page near the lower size limit. The fractions refer to the whole frame, even when the
  // region is half of it.
  for (int tries = 0;; ++tries) {
    const double frac = rng.uniform(fracLo, fracHi);
    // About one page in six is turned a further quarter, which gives angles from 55 to 125
    // degrees.
    const double angle = rng.uniform(-35.0, 35.0) + (rng.uniform(0, 6) == 0 ? 90 : 0);
    const cv::Point2f centre{region.x + static_cast<float>(rng.uniform(0.3, 0.7)) * region.width,
                             region.y + static_cast<float>(rng.uniform(0.3, 0.7)) * region.height};
    PageCorners c = Place(page, centre, frac * frameArea, angle, 0.35, rng);
    // Slant can cost area, so down to 70% of the lower limit is accepted: in a 640 x 480 frame
    // with fracLo 0.2 that is 43008 pixels.
    if (InsideEnough(c, region) && Area(c) >= fracLo * frameArea * 0.7) return c;
    if (tries > 200) fracHi = std::max(fracLo, fracHi * 0.95);  // shrink until it fits
  }
}

}  // namespace

cv::Mat MakePagePicture(uint32_t seed, bool plain) {
  // The product wraps modulo 2^32; the factor is odd, so different seeds still give different
  // numbers, and neighbouring seeds land far apart.
  cv::RNG rng(seed * 2654435761u + 17);
  const cv::Size size{600, 800};
  cv::Mat page(size, CV_8UC3, Colour(rng, 200, 250));
  if (plain) {
    // A wash of colour and three large flat shapes: little to hold on to.
    for (int y = 0; y < size.height; ++y) page.row(y) -= cv::Scalar::all(y * 40.0 / size.height);
    for (int i = 0; i < 3; ++i)
      cv::circle(page, RandomPoint(rng, size), rng.uniform(80, 200), Colour(rng, 120, 230), -1, cv::LINE_AA);
    // Blurs the rims of the circles too, which would otherwise offer sharp edges to the feature
    // detector.
    cv::GaussianBlur(page, page, {0, 0}, 3.0);
    return page;
  }
  // A picture-book page: a scene of shapes, outlines, a title and lines of
  // "text" under it.
  for (int i = 0; i < 40; ++i) {
    // Shapes start in the upper two thirds (rows 0 to 532) but may reach further down; the title
    // and text are drawn later, so they stay on top.
    const cv::Point p = RandomPoint(rng, {size.width, size.height * 2 / 3});
    switch (rng.uniform(0, 4)) {
      case 0:
        cv::rectangle(page, p, p + cv::Point(rng.uniform(15, 140), rng.uniform(15, 140)), Colour(rng), -1);
        break;
      case 1: cv::circle(page, p, rng.uniform(6, 70), Colour(rng), -1, cv::LINE_AA); break;
      case 2:
        cv::ellipse(page, p, {rng.uniform(10, 90), rng.uniform(5, 50)}, rng.uniform(0, 180), 0, 360, Colour(rng),
                    rng.uniform(2, 6), cv::LINE_AA);
        break;
      default: {
        std::vector<cv::Point> tri = {p, p + cv::Point(rng.uniform(-80, 80), rng.uniform(10, 90)),
                                      p + cv::Point(rng.uniform(-80, 80), rng.uniform(-90, -10))};
        cv::fillConvexPoly(page, tri, Colour(rng), cv::LINE_AA);
      }
    }
  }
  for (int i = 0; i < 25; ++i)
    cv::line(page, RandomPoint(rng, size), RandomPoint(rng, size), Colour(rng, 0, 120), rng.uniform(1, 4), cv::LINE_AA);
  cv::putText(page, "P" + std::to_string(seed % 1000), {40, size.height * 2 / 3 + 60}, cv::FONT_HERSHEY_DUPLEX, 2.0,
              Colour(rng, 0, 90), 3, cv::LINE_AA);
  for (int line = 0; line < 8; ++line) {
    int x = 40;
    // Rows start at 633 and step by 22, so the last bar spans 787 to 797, still on the 800-pixel
    // page.
    const int y = size.height * 2 / 3 + 100 + line * 22;
    // A word starts at 539 at the latest and is at most 59 wide, so it ends by 598, inside the
    // 600-pixel width.
    while (x < size.width - 60) {
      const int w = rng.uniform(12, 60);
      cv::rectangle(page, {x, y}, {x + w, y + 10}, Colour(rng, 0, 80), -1);
      x += w + rng.uniform(6, 14);
    }
  }
  // Drawn last, so the border stays unbroken where words or shapes run across it.
  cv::rectangle(page, {8, 8}, {size.width - 9, size.height - 9}, Colour(rng, 0, 100), 4);
  return page;
}

SyntheticFrame MakeFrame(const std::vector<cv::Mat>& pages, const FrameRecipe& recipe, cv::RNG& rng) {
  SyntheticFrame out;
  out.image = MakeBackground(rng, recipe.size);
  const cv::Rect2f whole{0, 0, static_cast<float>(recipe.size.width), static_cast<float>(recipe.size.height)};
  // Places, draws and covers one picture, then records its corners. A negative index leaves the
  // picture out of the truth, so a tracker that reports a page there counts as wrong.
  auto put = [&](const cv::Mat& picture, int index, cv::Rect2f region, double lo, double hi) {
    const PageCorners c = PlaceInView(picture.size(), recipe.size, region, lo, hi, rng);
    Composite(out.image, picture, c);
    Occlude(out.image, c, rng.uniform(0.0, recipe.maxOcclusion), rng);
    if (index >= 0) out.truth.push_back({index, c});
  };
  const int n = static_cast<int>(pages.size());
  switch (recipe.kind) {
    case FrameKind::OnePage: {
      const int a = rng.uniform(0, n);
      put(pages[static_cast<size_t>(a)], a, whole, 0.2, 0.9);
      break;
    }
    case FrameKind::TwoPages: {
      const int a = rng.uniform(0, n);
      // Picks a second page different from `a`, each other one equally likely: with n = 4 and a =
      // 1 the draws 0, 1, 2 become 0, 2, 3. Needs at least two pages, which MakeSet checks.
      int b = rng.uniform(0, n - 1);
      if (b >= a) ++b;
      const float half = whole.width / 2;
      put(pages[static_cast<size_t>(a)], a, {0, 0, half, whole.height}, 0.12, 0.3);
      put(pages[static_cast<size_t>(b)], b, {half, 0, half, whole.height}, 0.12, 0.3);
      break;
    }
    case FrameKind::NoPage: break;
    case FrameKind::LookAlike:
      // A page of the same style that the tracker was not given. Its seed lies in 5000 to 8999, so
      // the caller's own pages need seeds outside that range.
      put(MakePagePicture(static_cast<uint32_t>(rng.uniform(5000, 9000))), -1, whole, 0.2, 0.7);
      break;
  }
  Finish(out.image, rng);
  return out;
}

std::vector<SyntheticFrame> MakeSet(const std::vector<cv::Mat>& pages, int count, uint64_t seed, cv::Size size) {
  cv::RNG rng(seed);
  std::vector<SyntheticFrame> frames;
  frames.reserve(static_cast<size_t>(count));
  const int n = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    // The mix follows the index, not chance: every ten frames hold six with one page, two with two
    // pages, one empty and one look-alike. `pages` must not be empty.
    const int roll = i % 10;
    FrameRecipe r;
    r.size = size;
    r.kind = roll < 6 ? FrameKind::OnePage : roll < 8 ? FrameKind::TwoPages : roll < 9 ? FrameKind::NoPage
                                                                                        : FrameKind::LookAlike;
    if (r.kind == FrameKind::TwoPages && n < 2) r.kind = FrameKind::OnePage;
    frames.push_back(MakeFrame(pages, r, rng));
  }
  return frames;
}

std::vector<SyntheticFrame> MakeSweep(const cv::Mat& page, int count, uint64_t seed, cv::Size size) {
  cv::RNG rng(seed);
  // One table top serves the whole sweep, and each frame draws on a clone of it, so the page moves
  // while the background stays still.
  const cv::Mat bg = MakeBackground(rng, size);
  std::vector<SyntheticFrame> frames;
  const double frameArea = static_cast<double>(size.width) * size.height;
  const double aspect = static_cast<double>(page.cols) / page.rows;
  for (int i = 0; i < count; ++i) {
    // Runs from 0 to 1 over the sweep; a single frame gets 0 instead of a division by zero. The
    // area goes from 35% of the frame up to 50% and back, the angle from -12 to 12 degrees.
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
    // Drift, turn and zoom slowly, as a hand-held tablet does.
    const double area = frameArea * (0.35 + 0.15 * std::sin(t * CV_PI));
    const double h = std::sqrt(area / aspect), w = h * aspect;
    const double angle = (-12 + 24 * t) * CV_PI / 180, cs = std::cos(angle), sn = std::sin(angle);
    const cv::Point2d centre{size.width * (0.42 + 0.16 * t), size.height * (0.5 + 0.06 * std::sin(t * 6))};
    const double tilt = 0.12 * std::sin(t * 3);
    const cv::Point2d local[4] = {{-w / 2 * (1 - tilt), -h / 2}, {w / 2 * (1 - tilt), -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    SyntheticFrame f;
    f.image = bg.clone();
    PageCorners c;
    for (int k = 0; k < 4; ++k)
      c[static_cast<size_t>(k)] = {static_cast<float>(centre.x + local[k].x * cs - local[k].y * sn),
                                   static_cast<float>(centre.y + local[k].x * sn + local[k].y * cs)};
    Composite(f.image, page, c);
    cv::Mat noise(size, CV_8UC3);
    rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(3));
    f.image += noise;
    // The truth names page 0, so a tracker scored on a sweep must hold this page first.
    f.truth.push_back({0, c});
    frames.push_back(std::move(f));
  }
  return frames;
}

bool WriteSet(const std::vector<SyntheticFrame>& frames, const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An error from creating the folder is not looked at above; if the folder is unusable, opening
  // this file fails and reports it.
  std::ofstream truth(dir + "/truth.csv", std::ios::trunc);
  if (!truth) {
    error = "cannot write " + dir + "/truth.csv";
    return false;
  }
  truth << "frame,page,x0,y0,x1,y1,x2,y2,x3,y3\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/%05zu.jpg", i);
    if (!cv::imwrite(dir + name, frames[i].image, {cv::IMWRITE_JPEG_QUALITY, 92})) {
      error = "cannot write " + dir + name;
      return false;
    }
    // One row per page: a frame with two pages gives two rows with the same frame number, and a
    // frame without a known page gives a picture but no row.
    for (const TruePage& t : frames[i].truth) {
      truth << i << "," << t.page;
      for (const auto& p : t.corners) truth << "," << p.x << "," << p.y;
      truth << "\n";
    }
  }
  return static_cast<bool>(truth);
}

SetScore ScoreSet(PageTracker& tracker, const std::vector<SyntheticFrame>& frames, int holdFrames) {
  SetScore s;
  std::vector<double> errors, times;
  cv::Mat grey, shown;
  // A fixed seed, so repeated runs over the same frames see the same exposure changes.
  cv::RNG exposure(0x5eed);
  for (const SyntheticFrame& f : frames) {
    // Frames of a set are unrelated. Clearing the tracks also makes the first Process of each
    // frame run detection, which is the time recorded below.
    tracker.Reset();
    cv::cvtColor(f.image, grey, cv::COLOR_BGR2GRAY);
    for (int k = 0; k < std::max(holdFrames, 1); ++k) {
      // A camera's exposure jumps from frame to frame.
      if (k == 0) grey.copyTo(shown);
      else grey.convertTo(shown, CV_8U, exposure.uniform(0.75, 1.3), exposure.uniform(-20.0, 20.0));
      const auto& found = tracker.Process(shown);
      if (k == 0) times.push_back(tracker.lastMs());
      int right = 0;
      bool wrong = false;
      for (const PagePose& p : found) {
        const auto t = std::find_if(f.truth.begin(), f.truth.end(), [&](const TruePage& tp) { return tp.page == p.page; });
        if (t == f.truth.end()) {
          wrong = true;
          continue;
        }
        // Counts poses; the tracker never follows the same page twice, so 2 on a two-page frame
        // means both were found.
        ++right;
        // Corner errors are taken on the last showing, after the pose has been followed through
        // the changes of exposure.
        if (k + 1 == holdFrames)
          for (int c = 0; c < 4; ++c) {
            const cv::Point2f d = p.corners[static_cast<size_t>(c)] - t->corners[static_cast<size_t>(c)];
            errors.push_back(std::hypot(d.x, d.y));
          }
      }
      // A page that is not in the frame ends its showings at once, so it counts as one false
      // result and does not enter the found and frame totals below.
      if (wrong) {
        ++s.falsePages;
        break;
      }
      if (f.truth.size() == 2 && k == 0 && right == 2) ++s.twoPageFoundAtOnce;
      if (k + 1 < holdFrames) continue;
      if (f.truth.size() == 1) {
        ++s.onePageFrames;
        if (right == 1) ++s.onePageFound;
      } else if (f.truth.size() == 2) {
        ++s.twoPageFrames;
        if (right == 2) ++s.twoPageFound;
      }
    }
  }
  // Reorders the list it is given and returns the upper middle for an even count: 1, 2, 3, 4 gives
  // 3. An empty list gives 0, which then means nothing was measured rather than a perfect fit.
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  s.medianCornerError = median(errors);
  s.detectMsMedian = median(times);
  return s;
}

}  // namespace ds

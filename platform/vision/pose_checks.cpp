#include "platform/vision/pose_checks.h"

#include <algorithm>
#include <cmath>

namespace ds {
namespace {

double Cross(cv::Point2f o, cv::Point2f a, cv::Point2f b) {
  return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

double Length(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

PageCorners ProjectCorners(const cv::Matx33d& h, cv::Size page) {
  const double w = page.width, ht = page.height;
  const cv::Vec3d in[4] = {{0, 0, 1}, {w, 0, 1}, {w, ht, 1}, {0, ht, 1}};
  PageCorners out;
  for (int i = 0; i < 4; ++i) {
    const cv::Vec3d p = h * in[i];
    const double z = std::fabs(p[2]) < 1e-12 ? 1e-12 : p[2];
    out[static_cast<size_t>(i)] = {static_cast<float>(p[0] / z), static_cast<float>(p[1] / z)};
  }
  return out;
}

bool PlausiblePose(const PageCorners& c, cv::Size page, cv::Size frame) {
  for (const auto& p : c)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  // Convex and in the picture's own turning sense (y down: clockwise, so
  // every cross product is positive); a mirrored quad is a wrong match.
  for (int i = 0; i < 4; ++i)
    if (Cross(c[static_cast<size_t>(i)], c[static_cast<size_t>((i + 1) % 4)], c[static_cast<size_t>((i + 2) % 4)]) <= 0)
      return false;
  const double area = 0.5 * (Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]));
  const double frameArea = static_cast<double>(frame.width) * frame.height;
  if (area < 0.01 * frameArea || area > 4 * frameArea) return false;
  const double top = Length(c[0], c[1]), right = Length(c[1], c[2]), bottom = Length(c[2], c[3]),
               left = Length(c[3], c[0]);
  if (std::min({top, right, bottom, left}) < 12) return false;
  // A slanted view shortens a side against its opposite one, within bounds.
  if (std::max(top, bottom) > 4 * std::min(top, bottom) || std::max(left, right) > 4 * std::min(left, right))
    return false;
  const double aspect = ((top + bottom) / (left + right)) / (static_cast<double>(page.width) / page.height);
  if (aspect < 0.3 || aspect > 3.3) return false;
  // Corner angles: no corner folded flat.
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f a = c[static_cast<size_t>((i + 3) % 4)], o = c[static_cast<size_t>(i)], b = c[static_cast<size_t>((i + 1) % 4)];
    const double sine = std::fabs(Cross(o, a, b)) / (Length(o, a) * Length(o, b));
    if (sine < 0.2) return false;
  }
  return true;
}

}  // namespace ds

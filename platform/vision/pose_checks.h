#pragma once
// Whether a homography from a page picture into a camera frame is a pose a
// real page can take: a convex, unmirrored quad of a sensible size, sides not
// squashed beyond what a slanted view gives. RANSAC on chance matches yields
// twisted or tiny quads; these checks turn them away.
#include <array>

#include <opencv2/core.hpp>

namespace ds {

// Corners of the page in the frame: top-left, top-right, bottom-right, bottom-left.
using PageCorners = std::array<cv::Point2f, 4>;

PageCorners ProjectCorners(const cv::Matx33d& h, cv::Size page);
bool PlausiblePose(const PageCorners& c, cv::Size page, cv::Size frame);

}  // namespace ds

#pragma once
// What the tracker knows of one printed page: ORB key points and their
// descriptors, computed once from the page picture. Computing takes tens of
// milliseconds per page, so the result is cached in a file named by a hash
// of the picture's bytes (and of the feature settings).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/vision_library.h"  // kMinTextureScore

namespace ds {

// A 256-bit ORB descriptor, packed for popcount matching.
using Descriptor = std::array<uint64_t, 4>;

struct PageFeatures {
  std::string name;              // the page picture's path as given
  cv::Size size;                 // pixels of the picture the points are measured in
  std::vector<cv::Point2f> points;
  std::vector<Descriptor> descriptors;
  cv::Mat grey;                         // the picture at that size
  std::vector<cv::Point2f> trackPoints;  // corners spread over it, to follow
  // 0..100: how well the page can be recognised (see TextureScore).
  int textureScore = 0;
};

// Computes the features of a page picture (grey or colour, any size; it is
// scaled to kModelLongSide pixels on its longer side first).
PageFeatures ComputePageFeatures(const cv::Mat& picture, const std::string& name);

// A page picture's features from its file's bytes (`name` in messages):
// from the cache folder when a file for the picture's hash is there, else
// computed and written there (an empty folder means no cache). False with
// `error` when the picture cannot be read.
bool PageFeaturesOf(const std::string& bytes, const std::string& name, const std::string& cacheDir,
                    PageFeatures& out, std::string& error);
// The same for a picture file (a real path).
bool LoadPageFeatures(const std::string& pictureFile, const std::string& cacheDir, PageFeatures& out,
                      std::string& error);

// 0..100 from the spread and number of distinctive points: pages below
// kMinTextureScore are too plain or too repetitive to be found reliably.
int TextureScore(const PageFeatures& f);
constexpr int kModelLongSide = 640;
constexpr int kModelFeatures = 600;

// 64-bit FNV-1a of bytes (the cache key).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);

}  // namespace ds

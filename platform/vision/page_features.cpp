/*
 * Turns a page picture into the data it is recognised by: a grey picture at model size, ORB points
 * with packed descriptors, corners to follow and a texture score. PageFeaturesOf names a cache
 * file after the picture's bytes and the feature version; a complete cache file ends the work
 * there, otherwise the picture is decoded, computed and stored. The cache is raw memory in a fixed
 * order, so ReadCache and WriteCache have to change together, along with the version.
 */
#include "platform/vision/page_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/vision/hamming_matcher.h"
#include "platform/vision/picture_decode.h"

namespace ds {
namespace {

// Bumped whenever the features computed from a picture would change.
constexpr uint32_t kFeatureVersion = 5;
constexpr uint32_t kMagic = 0x50474654;  // "PGFT"

// A one-channel picture comes back as a second header on the same pixels, so writing into the
// result would change the caller's picture.
cv::Mat Grey(const cv::Mat& picture) {
  cv::Mat grey;
  if (picture.channels() == 1) grey = picture;
  else if (picture.channels() == 4) cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
  else cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  return grey;
}

// A false return can leave f partly filled; PageFeaturesOf replaces it as a whole once it has
// computed the features afresh.
bool ReadCache(const std::string& file, PageFeatures& f) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  uint32_t head[6] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != kMagic || head[1] != kFeatureVersion)
    return false;
  const uint32_t n = head[4];
  // Checked before the resizes, so a damaged count cannot ask for a huge allocation.
  if (n > 100000) return false;
  f.size = {static_cast<int>(head[2]), static_cast<int>(head[3])};
  f.textureScore = static_cast<int>(head[5]);
  f.points.resize(n);
  f.descriptors.resize(n);
  in.read(reinterpret_cast<char*>(f.points.data()), static_cast<std::streamsize>(n * sizeof(cv::Point2f)));
  in.read(reinterpret_cast<char*>(f.descriptors.data()), static_cast<std::streamsize>(n * sizeof(Descriptor)));
  // The model-size grey picture and its corners: opening the book then
  // decodes no picture and looks for no corners.
  uint32_t corners = 0;
  // A short read of the points or descriptors leaves the stream failed, so this test catches that
  // too. The size limits guard the allocation of the grey picture below.
  if (!in.read(reinterpret_cast<char*>(&corners), sizeof corners) || corners > 100000 || f.size.width <= 0 ||
      f.size.height <= 0 || f.size.width > 4096 || f.size.height > 4096)
    return false;
  f.trackPoints.resize(corners);
  in.read(reinterpret_cast<char*>(f.trackPoints.data()), static_cast<std::streamsize>(corners * sizeof(cv::Point2f)));
  f.grey.create(f.size, CV_8U);
  in.read(reinterpret_cast<char*>(f.grey.data), static_cast<std::streamsize>(f.grey.total()));
  return static_cast<bool>(in);
}

void WriteCache(const std::string& file, const PageFeatures& f) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Written under another name and renamed at the end, so a reader does not meet a half-written
  // cache under the final name. The inner block closes the stream before the rename.
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;  // a cache that cannot be written only costs time
    const uint32_t head[6] = {kMagic, kFeatureVersion, static_cast<uint32_t>(f.size.width),
                              static_cast<uint32_t>(f.size.height), static_cast<uint32_t>(f.points.size()),
                              static_cast<uint32_t>(f.textureScore)};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(f.points.data()),
              static_cast<std::streamsize>(f.points.size() * sizeof(cv::Point2f)));
    out.write(reinterpret_cast<const char*>(f.descriptors.data()),
              static_cast<std::streamsize>(f.descriptors.size() * sizeof(Descriptor)));
    const uint32_t corners = static_cast<uint32_t>(f.trackPoints.size());
    out.write(reinterpret_cast<const char*>(&corners), sizeof corners);
    out.write(reinterpret_cast<const char*>(f.trackPoints.data()),
              static_cast<std::streamsize>(f.trackPoints.size() * sizeof(cv::Point2f)));
    // The single write below needs rows without gaps between them, which a clone has.
    const cv::Mat grey = f.grey.isContinuous() ? f.grey : f.grey.clone();
    out.write(reinterpret_cast<const char*>(grey.data), static_cast<std::streamsize>(grey.total()));
    if (!out) return;
  }
  std::filesystem::rename(tmp, file, ec);
}

// The picture the pose is refined against, and corners all over it to follow.
void AddTrackPoints(const cv::Mat& grey, PageFeatures& f) {
  f.grey = grey;
  // At most 300 corners, none weaker than a hundredth of the strongest, and at least 1/32 of the
  // long side apart so they spread over the page: 20 pixels for a side of 640.
  cv::goodFeaturesToTrack(grey, f.trackPoints, 300, 0.01, std::max(grey.cols, grey.rows) / 32.0);
}

cv::Mat ModelGrey(const cv::Mat& picture) {
  cv::Mat grey = Grey(picture);
  // Smaller pictures are enlarged as well, so all models share one scale; the inner maximum avoids
  // dividing by zero. A picture within a thousandth of the target is left as it is.
  const double k = static_cast<double>(kModelLongSide) / std::max(std::max(grey.cols, grey.rows), 1);
  // Area averaging avoids aliasing when shrinking; linear interpolation suits enlarging.
  if (std::fabs(k - 1) > 1e-3) cv::resize(grey, grey, {}, k, k, k < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
  return grey;
}

}  // namespace

// Takes the running hash as h, so hashing two blocks in turn equals hashing them joined. The
// multiplication wraps at 64 bits by design.
uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

PageFeatures ComputePageFeatures(const cv::Mat& picture, const std::string& name) {
  PageFeatures f;
  f.name = name;
  const cv::Mat grey = ModelGrey(picture);
  f.size = grey.size();
  AddTrackPoints(grey, f);
  // The corner threshold of 12 is below the library's default of 20, so fainter corners on pale
  // pages count too.
  auto orb = cv::ORB::create(kModelFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  orb->detectAndCompute(grey, cv::noArray(), kps, desc);
  f.points.reserve(kps.size());
  f.descriptors.reserve(kps.size());
  // Row i of the descriptors belongs to keypoint i, and points and descriptors must keep that
  // pairing. A blank picture has no rows and leaves both empty.
  for (int i = 0; i < desc.rows; ++i) {
    f.points.push_back(kps[static_cast<size_t>(i)].pt);
    f.descriptors.push_back(PackDescriptor(desc.ptr<uint8_t>(i)));
  }
  f.textureScore = TextureScore(f);
  return f;
}

// Multiplies three shares between 0 and 1 into a score up to 100, so a page weak in one of them
// scores low overall. With 250 points, 16 of 64 cells filled and 80% distinct, it is 100 * 0.5 *
// 0.5 * 0.8 = 20.
int TextureScore(const PageFeatures& f) {
  const size_t n = f.points.size();
  if (n < 8 || f.size.width <= 0 || f.size.height <= 0) return 0;
  // Spread: cells of an 8x8 grid holding at least two points.
  int cells[64] = {};
  for (const auto& p : f.points) {
    // The clamp keeps a point on the right or bottom edge, which would land in cell 8, inside the
    // grid.
    const int cx = std::clamp(static_cast<int>(p.x * 8 / f.size.width), 0, 7);
    const int cy = std::clamp(static_cast<int>(p.y * 8 / f.size.height), 0, 7);
    ++cells[cy * 8 + cx];
  }
  const double spread = static_cast<double>(std::count_if(std::begin(cells), std::end(cells), [](int c) { return c >= 2; })) / 64;
  const double amount = std::min(1.0, static_cast<double>(n) / 500);
  // Distinctiveness: points whose nearest other descriptor on the page is
  // far; repeated patterns pass no ratio test.
  size_t distinct = 0;
  // Compares every point with all others, so the cost grows with the square of their number: 500
  // points take about 250,000 distances. The score is cached with the features.
  for (size_t i = 0; i < n; ++i) {
    int best = 256;
    for (size_t j = 0; j < n; ++j)
      if (j != i) best = std::min(best, HammingDistance(f.descriptors[i], f.descriptors[j]));
    if (best >= 40) ++distinct;
  }
  const double unique = static_cast<double>(distinct) / static_cast<double>(n);
  return static_cast<int>(std::lround(100 * std::sqrt(spread) * amount * unique));
}

bool LoadPageFeatures(const std::string& pictureFile, const std::string& cacheDir, PageFeatures& out,
                      std::string& error) {
  std::ifstream in(pictureFile, std::ios::binary);
  if (!in) {
    error = "no page picture '" + pictureFile + "'";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return PageFeaturesOf(bytes, pictureFile, cacheDir, out, error);
}

bool PageFeaturesOf(const std::string& bytes, const std::string& pictureFile, const std::string& cacheDir,
                    PageFeatures& out, std::string& error) {
  // The key comes from the contents, not the path: a renamed picture finds its cache again and an
  // edited one gets a new file. Hashing the version in as well means older caches are not even
  // looked up.
  uint64_t h = HashBytes(bytes.data(), bytes.size());
  h = HashBytes(&kFeatureVersion, sizeof kFeatureVersion, h);
  char key[32];
  std::snprintf(key, sizeof key, "%016llx.orb", static_cast<unsigned long long>(h));
  // Without a cache directory nothing is read from or written to disk, and the features are
  // computed on each call.
  const std::string cacheFile = cacheDir.empty() ? "" : cacheDir + "/" + key;
  if (!cacheFile.empty() && ReadCache(cacheFile, out)) {
    // The name is not stored in the cache, since the same bytes may be loaded from another path.
    out.name = pictureFile;
    return true;
  }
  std::string why;
  const cv::Mat picture = DecodePicture(bytes.data(), bytes.size(), true, why);
  if (picture.empty()) {
    error = "'" + pictureFile + "' is not a picture that can be read";
    return false;
  }
  out = ComputePageFeatures(picture, pictureFile);
  if (!cacheFile.empty()) WriteCache(cacheFile, out);
  return true;
}

}  // namespace ds

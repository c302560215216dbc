// The recognition library's side of VisionLibrary: page models, the frame
// pipeline and the CPU warp, over the image library. Built into
// libdailysteps-vision.so; it calls nothing of the engine.
#include <opencv2/imgproc.hpp>

#include "platform/ar/vision_library.h"
#include "platform/vision/camera_source.h"
#include "platform/vision/frame_pipeline.h"
#include "platform/vision/page_features.h"
#include "platform/vision/picture_decode.h"

namespace ds {
namespace {

// Keeps a page's features behind PageModel, so callers can hold and share a page without seeing
// the image library's types.
class Model : public PageModel {
 public:
  explicit Model(PageFeatures f) : features(std::move(f)) {}
  int width() const override { return features.size.width; }
  int height() const override { return features.size.height; }
  int textureScore() const override { return features.textureScore; }
  PageFeatures features;
};

class Pipeline : public VisionPipeline {
 public:
  Pipeline(std::unique_ptr<CameraSource> source, bool threaded) : pipeline_(std::move(source), threaded) {}
  void SetPages(std::vector<std::shared_ptr<const PageModel>> pages, uint64_t id) override {
    std::vector<PageFeatures> features;
    features.reserve(pages.size());
    // The cast is unchecked: each page must be a non-null Model, as Library::Page makes them. The
    // features are copied because the caller still shares the models.
    for (const auto& p : pages) features.push_back(static_cast<const Model&>(*p).features);
    pipeline_.SetPages(std::move(features), id);
  }
  bool Poll(double dt) override {
    // On false, frame_ keeps the fields of the last successful poll.
    if (!pipeline_.Poll(result_, dt)) return false;
    const cv::Mat& f = result_.frame;
    // Borrowed, not copied: the pixels belong to result_.frame, so a reader must be done with them
    // before the next Poll.
    frame_.bgr = f.data;
    frame_.width = f.cols;
    frame_.height = f.rows;
    // Bytes from one row to the next, which can exceed the pixels' own width; unpadded 8-bit BGR
    // 640 wide gives 1920.
    frame_.stride = f.empty() ? 0 : static_cast<int>(f.step[0]);
    frame_.serial = result_.serial;
    frame_.pageSet = result_.pageSet;
    frame_.trackMs = result_.trackMs;
    frame_.poses.clear();
    for (const PagePose& p : result_.poses) {
      VisionPose v;
      v.page = p.page;
      // Row by row: entry (r, c) is at 3r + c, so the translation sits at 2 and 5.
      for (int i = 0; i < 9; ++i) v.homography[i] = p.homography.val[i];
      frame_.poses.push_back(v);
    }
    return true;
  }
  const VisionFrame& frame() const override { return frame_; }
  std::string description() const override { return pipeline_.source().description(); }
  std::string failure() const override { return pipeline_.source().failure(); }

 private:
  FramePipeline pipeline_;
  PipelineResult result_;
  VisionFrame frame_;
};

class Library : public VisionLibrary {
 public:
  // Runs once, as the sole Library is the static in ds_vision_library, and so before any page is
  // decoded.
  Library() { PrepareDecoders(); }
  std::unique_ptr<VisionPipeline> OpenCamera(const std::string& camera, bool threaded, std::string& error) override {
    auto source = CameraSource::Open(camera, error);
    if (!source) return nullptr;
    return std::make_unique<Pipeline>(std::move(source), threaded);
  }
  std::unique_ptr<VisionPipeline> OpenSupply(std::unique_ptr<FrameSupply> supply, bool threaded) override {
    return std::make_unique<Pipeline>(CameraSource::FromSupply(std::move(supply)), threaded);
  }
  std::shared_ptr<const PageModel> Page(const std::string& bytes, const std::string& name, const std::string& cacheDir,
                                        std::string& error) override {
    PageFeatures f;
    if (!PageFeaturesOf(bytes, name, cacheDir, f, error)) return nullptr;
    return std::make_shared<Model>(std::move(f));
  }
  void Warp(const uint8_t* src, int sw, int sh, int sstride, uint8_t* dst, int dw, int dh, int dstride,
            const double m[9]) override {
    // Both Mats are headers over the caller's memory, with strides in bytes. The const_cast is
    // there because the constructor takes a plain pointer; the source is only read.
    const cv::Mat from(sh, sw, CV_8UC4, const_cast<uint8_t*>(src), static_cast<size_t>(sstride));
    cv::Mat to(dh, dw, CV_8UC4, dst, static_cast<size_t>(dstride));
    // The matrix maps source to destination: with m = {1,0,10, 0,1,0, 0,0,1} the picture moves 10
    // pixels right and columns 0 to 9 turn transparent. `to` already has the requested size and
    // type, so the result lands in dst instead of a new buffer.
    cv::warpPerspective(from, to, cv::Matx33d(m), to.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(0, 0, 0, 0));
  }
};

}  // namespace
}  // namespace ds

// C linkage keeps the name unmangled for lookup by name. The library is built on the first call
// and stays owned here, so callers must not delete it.
extern "C" __attribute__((visibility("default"))) ds::VisionLibrary* ds_vision_library() {
  static ds::Library library;
  return &library;
}

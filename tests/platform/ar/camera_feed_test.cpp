// Frames pushed by an outside producer: every layout a platform camera
// hands over reads as the picture it holds, turned upright; what cannot be
// read is refused with its fault named; the newest frame wins.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ar/camera_feed.h"
#include "tests/platform/ar/yuv_frames.h"

namespace ds {
namespace {

// Colours in 2x2 blocks (chroma is shared by a block), 8x6 pixels.
cv::Mat Blocks() {
  // The colours are in OpenCV's B, G, R order, so {30, 60, 200} is a red.
  cv::Mat m(6, 8, CV_8UC3);
  const cv::Vec3b colours[] = {{30, 60, 200}, {200, 40, 20}, {20, 180, 60}, {240, 240, 240},
                               {10, 10, 10},  {90, 200, 220}, {160, 60, 160}, {128, 128, 128}};
  // Numbers the blocks four to a row: pixel x 5, y 3 lies in block 1 * 4 + 2 = 6. The third row of
  // blocks, 8 to 11, wraps round to the first four colours.
  for (int y = 0; y < m.rows; ++y)
    for (int x = 0; x < m.cols; ++x) m.at<cv::Vec3b>(y, x) = colours[(y / 2 * 4 + x / 2) % 8];
  return m;
}

// Compares channel by channel and keeps the largest gap, so one wrong pixel is enough to fail a
// case. The feed's pixels are read as packed rows of width * 3 bytes, with no padding left.
int WorstDifference(const CameraFeed::Frame& f, const cv::Mat& expected) {
  // A frame of the wrong size gets 999, beyond the 255 two bytes can differ by, so it fails
  // whatever the tolerance. It also keeps the loops below from reading outside the expected
  // picture.
  if (f.width != expected.cols || f.height != expected.rows) return 999;
  int worst = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int{f.bgr[static_cast<size_t>((y * f.width + x) * 3 + c)]} -
                                         int{expected.at<cv::Vec3b>(y, x)[c]}));
  return worst;
}

TEST(CameraFeedTest, EveryLayoutReadsAsItsPictureTurnedUpright) {
  struct Case {
    const char* name;
    // The image's planes point into the bytes held beside it. A copy of this struct would still
    // point at the first one's bytes, so the cases are built in place and walked by reference.
    dstest::EncodedImage encoded;
    int tolerance;  // YUV rounds on the way there and back
  };
  const cv::Mat picture = Blocks();
  // The RGBA and BGRA cases allow no difference because their bytes are only reordered. The YUV
  // cases use blocks of one colour, so sharing chroma over 2x2 pixels loses nothing and only
  // rounding is left to tolerate.
  Case cases[] = {
      {"NV21", dstest::Encode(picture, PixelFormat::Nv21), 3},
      {"NV21, padded rows", dstest::Encode(picture, PixelFormat::Nv21, 8), 3},
      {"NV12", dstest::Encode(picture, PixelFormat::Nv12), 3},
      {"I420, padded rows", dstest::Encode(picture, PixelFormat::I420, 4), 3},
      {"three planes", dstest::Encode(picture, PixelFormat::Yuv420, 6), 3},
      {"three planes, chroma interleaved", dstest::EncodeInterleavedPlanes(picture, 16), 3},
      {"RGBA", dstest::Encode(picture, PixelFormat::Rgba), 0},
      {"BGRA, padded rows", dstest::Encode(picture, PixelFormat::Bgra, 12), 0},
  };
  for (Case& c : cases) {
    for (int rotation : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(c.name) + ", turned " + std::to_string(rotation));
      // A new feed for each turn, so the frame taken below can only come from this push.
      CameraFeed feed;
      c.encoded.image.rotation = rotation;
      std::string why;
      ASSERT_TRUE(feed.Push(c.encoded.image, why)) << why;
      CameraFeed::Frame f;
      ASSERT_TRUE(feed.Take(f));
      cv::Mat upright = picture.clone();
      // The rotation is the clockwise turn that makes the image upright. At 90 and 270 the 8x6
      // picture becomes 6x8, so a feed that turned pixels but kept the size would fail on the size
      // check.
      if (rotation == 90) cv::rotate(picture, upright, cv::ROTATE_90_CLOCKWISE);
      if (rotation == 180) cv::rotate(picture, upright, cv::ROTATE_180);
      if (rotation == 270) cv::rotate(picture, upright, cv::ROTATE_90_COUNTERCLOCKWISE);
      EXPECT_LE(WorstDifference(f, upright), c.tolerance);
    }
  }
}

TEST(CameraFeedTest, AnImageThatCannotBeReadIsRefusedWithItsFault) {
  const cv::Mat picture = Blocks();
  // Unpadded, this is 72 bytes: 48 of Y and 24 of chroma. It has to outlive the cases, whose
  // images point into it.
  const dstest::EncodedImage nv21 = dstest::Encode(picture, PixelFormat::Nv21);
  const std::vector<uint8_t>& b = nv21.bytes;
  struct Case {
    const char* name;
    CameraImage image;
    const char* fault;
  };
  CameraImage noData = nv21.image;
  noData.planes[0].data = nullptr;
  CameraImage shortRows = dstest::EncodeInterleavedPlanes(picture, 0).image;
  // Four U samples two bytes apart span 3 * 2 + 1 = 7 bytes, so a stride of 3 makes the rows
  // overlap.
  shortRows.planes[1].rowStride = 3;
  CameraImage slanted = nv21.image;
  slanted.rotation = 45;
  // Sizes are picked against the 72 bytes: 8 * 6 + 10 leaves 10 of the 24 chroma bytes, and 24 is
  // three of the six Y rows. The 9000x2 frame lacks bytes too, but the fault to be named is its
  // size.
  const Case cases[] = {
      {"chroma cut off", CameraImage::InOneBuffer(PixelFormat::Nv21, b.data(), 8 * 6 + 10, 8, 6), "the U plane holds"},
      {"only half the Y rows", CameraImage::InOneBuffer(PixelFormat::Nv12, b.data(), 24, 8, 6), "the Y plane holds 24 bytes, 48 needed"},
      {"no pixels", CameraImage::InOneBuffer(PixelFormat::Rgba, b.data(), b.size(), 0, 6), "a frame of 0x6 pixels"},
      {"too big", CameraImage::InOneBuffer(PixelFormat::I420, b.data(), b.size(), 9000, 2), "a frame of 9000x2 pixels"},
      {"RGBA rows under four bytes a pixel", CameraImage::InOneBuffer(PixelFormat::Rgba, b.data(), b.size(), 8, 2, 16),
       "the RGBA plane's row stride 16 is under the 32 bytes of a row"},
      {"no Y data", noData, "the Y plane has no data"},
      {"chroma rows too short", shortRows, "the U plane's row stride 3 is under the 7 bytes of a row"},
      {"a slanted turn", slanted, "a turn of 45 degrees"},
      {"three planes in one buffer", CameraImage::InOneBuffer(PixelFormat::Yuv420, b.data(), b.size(), 8, 6),
       "the Y plane has no data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFeed feed;
    std::string why;
    EXPECT_FALSE(feed.Push(c.image, why));
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    CameraFeed::Frame f;
    // A refused push must not leave a half-read frame for the reader.
    EXPECT_FALSE(feed.Take(f));
  }
}

TEST(CameraFeedTest, TheNewestFrameWinsAndAFailedFeedTakesNoMore) {
  CameraFeed feed;
  std::string why;
  cv::Mat picture(4, 4, CV_8UC3);
  for (int shade : {10, 20, 30}) {
    picture.setTo(cv::Scalar(shade, shade, shade));
    // The encoded bytes die at the end of each round, before the frame is taken, so Push must be
    // done with them when it returns.
    const dstest::EncodedImage e = dstest::Encode(picture, PixelFormat::Bgra);
    ASSERT_TRUE(feed.Push(e.image, why)) << why;
  }
  CameraFeed::Frame f;
  ASSERT_TRUE(feed.Take(f));
  // The serial counts pushes, not takes: the two frames that were replaced unread still moved it
  // on to 3.
  EXPECT_EQ(f.serial, 3u);
  EXPECT_EQ(f.bgr[0], 30);
  EXPECT_FALSE(feed.Take(f));  // nothing newer

  // A reader waiting for a frame wakes when the camera fails.
  std::thread reader([&] { feed.WaitForFrame(f.serial, 10000); });
  // Nothing orders this call against the reader's wait, so the wait has to end whether the failure
  // comes before or during it.
  feed.Fail("camera permission refused");
  reader.join();
  EXPECT_EQ(feed.failure(), "camera permission refused");
  const dstest::EncodedImage e = dstest::Encode(picture, PixelFormat::Bgra);
  // After a failure even a readable image is refused, and the reason given is the failure itself.
  EXPECT_FALSE(feed.Push(e.image, why));
  EXPECT_NE(why.find("camera permission refused"), std::string::npos);
}

}  // namespace
}  // namespace ds
